#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "engine/kernel/Handle_Z.h"
#include "engine/kernel/NameKey_Z.h"

#include <cstddef>
#include <cstdint>

/// An item of the extras shop: bought with points (cheats, movie clips, concept art, movie stills)
/// or opened by the unlock rules (championships, solo and multiplayer level sets). Owned by the
/// extras list (`ExtrasShop_G`); main thread.
class CPurchase {
public:
    static constexpr size_t kLabelChars = 32;
    enum TypeBit : int32_t {
        kMulti = 1,
        kSolo = 2,
        kChampionship = 4,
        kCheat = 8,
        kMovieClip = 16,
        kMovieStill = 32,
        kConceptArt = 64,
    };

    explicit CPurchase(int32_t typeBit) : typeBit(typeBit) {}
    virtual ~CPurchase() = default;
    /// Whether the shop offers the item; levels is the game module's level list.
    virtual bool IsAvailable(const DynArray_Z<Handle_Z, 32>& levels) const = 0;
    virtual void SetLocked(uint8_t value) { locked = value; }
    /// Pays the price from balance and unlocks the item; false, nothing changed, when the price
    /// is above the balance.
    virtual bool Buy(int32_t& balance);
    /// The number of the item's category in the localised text table.
    virtual void GetCategoryText(int32_t& textNumber) const = 0;

    uint8_t defaultLock = 1;
    /// 0 once bought or unlocked.
    uint8_t locked = 1;
    int32_t firstValue = 0;
    int32_t secondValue = 0;
    /// Its place in the extras list, -1 until appended.
    int32_t listPosition = -1;
    int32_t typeBit = 0;
    NameKey_Z nameKey = 0;
    char label[kLabelChars] = {};
    char secondLabel[kLabelChars] = {};
    /// In points; -1 for an item that is not sold.
    int32_t price = -1;
};

/// A cheat: its on flag and value are plain fields.
class CPurchaseCheat : public CPurchase {
public:
    CPurchaseCheat() : CPurchase(kCheat) {}
    bool IsAvailable(const DynArray_Z<Handle_Z, 32>&) const override { return true; }
    void GetCategoryText(int32_t& textNumber) const override { textNumber = 193; }
    uint8_t on = 0;
    int32_t cheatValue = -1;
};

class CPurchaseMovieClip : public CPurchase {
public:
    CPurchaseMovieClip() : CPurchase(kMovieClip) {}
    bool IsAvailable(const DynArray_Z<Handle_Z, 32>&) const override { return true; }
    void GetCategoryText(int32_t& textNumber) const override { textNumber = 186; }
};

class CPurchaseConceptArt : public CPurchase {
public:
    CPurchaseConceptArt() : CPurchase(kConceptArt) {}
    bool IsAvailable(const DynArray_Z<Handle_Z, 32>&) const override { return true; }
    void GetCategoryText(int32_t& textNumber) const override { textNumber = 161; }
};

class CPurchaseMovieStill : public CPurchase {
public:
    CPurchaseMovieStill() : CPurchase(kMovieStill) {}
    bool IsAvailable(const DynArray_Z<Handle_Z, 32>&) const override { return true; }
    void GetCategoryText(int32_t& textNumber) const override { textNumber = 190; }
};

class CPurchaseChampionship : public CPurchase {
public:
    CPurchaseChampionship() : CPurchase(kChampionship) {}
    bool IsAvailable(const DynArray_Z<Handle_Z, 32>&) const override { return true; }
    void GetCategoryText(int32_t& textNumber) const override { textNumber = 178; }
};

/// A set of story levels, solo or multiplayer, tied to a mission group by its group value.
class CPurchaseMainStoryLevels : public CPurchase {
public:
    static constexpr int32_t kInitialGroup = 3;
    using CPurchase::CPurchase;
    int32_t groupValue = kInitialGroup;
};

/// Available once some level holds a mission record of its group whose key is above 0.
class CPurchaseSolo : public CPurchaseMainStoryLevels {
public:
    CPurchaseSolo() : CPurchaseMainStoryLevels(kSolo) {}
    bool IsAvailable(const DynArray_Z<Handle_Z, 32>& levels) const override;
    void GetCategoryText(int32_t& textNumber) const override { textNumber = 192; }
};

/// Available while its group value is 0.
class CPurchaseMulti : public CPurchaseMainStoryLevels {
public:
    CPurchaseMulti() : CPurchaseMainStoryLevels(kMulti) {}
    bool IsAvailable(const DynArray_Z<Handle_Z, 32>&) const override { return groupValue == 0; }
    void GetCategoryText(int32_t& textNumber) const override { textNumber = 191; }
};
