/*
 * Answers questions about the vehicle catalogue by reading its entries anew on each call, so no
 * result is kept between calls. Display names come from the text table and are compared as text;
 * entry names and default models are matched through name keys. The searches walk from entry 0 and
 * stop at the first match.
 */
#include "game/vehicles/VehicleCatalogue.h"

#include "engine/kernel/AsciiText.h"
#include "engine/maths/ShuffleRandom.h"
#include "engine/text/TextTable.h"
#include "engine/text/TextUtilities.h"
#include "game/vehicles/VehiclesDataMgr_G.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

// Indexed by category number, so the order is fixed: the random pick also relies on 1 being the
// bike and 2 the muscle car.
constexpr const char* kDefaultModels[] = {
    "MESH_ID_BUGGY_OFF_2", "MESH_ID_BIKE_OFF_5", "MESH_ID_MUSCLE_ROAD_6",
    "MESH_ID_QUAD_OFF_1",  "MESH_ID_SUV_ALL_1",  "MESH_ID_TRUCK_ALL_1",
};
constexpr int32_t kRandomCategory = 9;
constexpr int32_t kColourCount = 10;
/// Longest library name that the set-up puts into a console line.
constexpr size_t kMaxLibraryChars = 63;

const char* DisplayText(const TextTable* texts, int32_t index)
{
    // Ids above kMaxId are answered here and never reach the table.
    if (texts == nullptr || kVehicleTextBase + index > TextTable::kMaxId)
        return "";
    return texts->GetText(kVehicleTextBase + index);
}

int32_t DefaultOf(const VehiclesDataMgr_G& catalogue, int32_t category)
{
    // The key is taken from the literal as it stands, without the upper-casing and prefix removal
    // of MakeVehicleNameKey.
    return catalogue.IndexOfVehicle(NameKeyOf(kDefaultModels[category]));
}

} // namespace

void GetVehicleDisplayName(const VehiclesDataMgr_G& catalogue, const TextTable* texts, uint32_t index,
                           std::string& out)
{
    // The index is unsigned, so a caller's -1 arrives as a huge number and ends here too.
    if (index >= static_cast<uint32_t>(catalogue.Count())) {
        out = "Unknown vehicle";
        return;
    }
    out = DisplayText(texts, static_cast<int32_t>(index));
}

int32_t FindVehicleByDisplayName(const VehiclesDataMgr_G& catalogue, const TextTable* texts, const char* text)
{
    for (int32_t i = 0; i < catalogue.Count(); ++i)
        if (CompareNamesNoCase(DisplayText(texts, i), text) == 0)
            return i;
    return -1;
}

bool CopyVehicleName(const VehiclesDataMgr_G& catalogue, uint32_t index, char* out, size_t size)
{
    const VehicleInfo* info = catalogue.At(static_cast<int32_t>(index));
    // The unsigned comparison also turns away an index that became negative in the cast above. On
    // false, out is not written.
    if (info == nullptr || index >= static_cast<uint32_t>(catalogue.Count()))
        return false;
    // A name longer than size - 1 characters is cut, and the result is still true.
    std::snprintf(out, size, "%s", info->Name());
    return true;
}

bool StripVehiclePrefix(char* text)
{
    return RemoveSubstring(text, "VEH_");
}

NameKey_Z MakeVehicleNameKey(const char* text)
{
    char buffer[kVehicleNameKeyBytes];
    std::snprintf(buffer, sizeof(buffer), "%s", text);
    for (char& c : buffer) {
        // The bytes behind the terminator were never written, so the loop must stop here.
        if (c == '\0')
            break;
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - ('a' - 'A'));
    }
    // Must follow the upper-casing: "veh_buggy" is "VEH_BUGGY" by now and leaves "BUGGY".
    RemoveSubstring(buffer, "VEH_");
    return NameKeyOf(buffer);
}

int32_t GetVehicleIndexFromAgentName(const VehiclesDataMgr_G& catalogue, NameKey_Z key)
{
    // The key to find has to come from MakeVehicleNameKey as well, since entry names are
    // normalised the same way before the comparison.
    for (int32_t i = 0; i < catalogue.Count(); ++i)
        if (MakeVehicleNameKey(catalogue.entries[static_cast<size_t>(i)].Name()) == key)
            return i;
    return -1;
}

int32_t GetDefaultVehicleOfCategory(const VehiclesDataMgr_G& catalogue, int32_t category)
{
    if (category >= 0 && category < static_cast<int32_t>(std::size(kDefaultModels)))
        return DefaultOf(catalogue, category);
    if (category != kRandomCategory)
        return -1;
    const int32_t bike = DefaultOf(catalogue, 1);
    const int32_t muscle = DefaultOf(catalogue, 2);
    if (bike < 0 || muscle < 0)
        return -1;
    // The range runs over catalogue indices, so entries lying between the two defaults can be
    // drawn whatever their category.
    return RandomRange(bike, muscle);
}

int32_t GetVehicleCategory(const VehiclesDataMgr_G& catalogue, int32_t index)
{
    const VehicleInfo* info = catalogue.At(index);
    return info != nullptr ? info->Category() : -1;
}

int32_t GetVehicleKindValue(const VehiclesDataMgr_G& catalogue, int32_t index)
{
    const VehicleInfo* info = catalogue.At(index);
    return info != nullptr ? info->KindValue() : -1;
}

int32_t GetVehiclePilotAnimKind(const VehiclesDataMgr_G& catalogue, int32_t index)
{
    const VehicleInfo* info = catalogue.At(index);
    return info != nullptr ? info->PilotAnimKind() : -1;
}

bool GetVehicleColorName(int32_t index, std::string& out)
{
    if (index < 0 || index >= kColourCount) {
        out = "Unknown vehicle color";
        return false;
    }
    out = "VEHICLECOLOR_" + std::to_string(index + 1);
    return true;
}

bool MakeLibraryName(const char* name, std::string& out)
{
    // Cleared first so that each refusal leaves out empty; name must therefore not point into out.
    out.clear();
    const size_t length = std::strlen(name);
    if (length == 0 || length > kMaxLibraryChars || std::strstr(name, "..") != nullptr ||
        std::strpbrk(name, " \t\"';\r\n\\/>:") != nullptr)
        return false;
    // toupper is undefined for negative values other than EOF, hence the cast through unsigned
    // char.
    for (size_t i = 0; i < length; ++i)
        out += static_cast<char>(std::toupper(static_cast<unsigned char>(name[i])));
    // Only the last extension goes: "a.b.c" gives "A.B". A name such as ".lib" has nothing left
    // and is refused below.
    const size_t dot = out.rfind('.');
    if (dot != std::string::npos)
        out.erase(dot);
    if (out.empty())
        return false;
    return true;
}
