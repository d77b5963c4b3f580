#pragma once

#include "platform/device/PagedRecords.h"
#include "platform/device/VertexFormats.h"
#include "platform/host/gfx/GfxDevice.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

/// One device declaration per distinct element list, keyed by the list's address (the same list
/// asked for under two names is one entry keeping the first name; two lists with equal contents are
/// two entries). Entries live in pages of 128 and never move while they live. Main thread.
class VertexDeclRegistry {
public:
    static constexpr uint32_t kPageSize = 128;
    static constexpr uint32_t kNameBytes = 64;

    struct Entry {
        const VertexElement9* elements = nullptr;
        std::unique_ptr<host::GfxVertexDecl> declaration;   ///< null when the device refused it
        char name[kNameBytes] = {};

        void Reset()
        {
            declaration.reset();
            elements = nullptr;
            name[0] = '\0';
        }
    };

    /// The entry of the list, made with its device declaration on first use. A declaration the
    /// device refuses is logged; the entry then has none and the draws that use it draw nothing.
    Entry& DeclareVertexDecl(host::GfxDevice& device, std::span<const VertexElement9> list, const char* name);
    /// Releases every declaration, last entry first; the pages stay.
    void ReleaseAll();

    uint32_t Count() const { return entries.Count(); }
    Entry& At(uint32_t index) { return entries[index]; }

    /// The device layer's elements of a list (up to its end marker); false for a type or usage the
    /// layer does not have.
    static bool ToDeviceElements(std::span<const VertexElement9> list, std::vector<host::GfxVertexElement>& out);

private:
    PagedRecords<Entry, kPageSize> entries;
};
