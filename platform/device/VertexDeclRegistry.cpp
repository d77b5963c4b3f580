/*
 * Translates engine vertex element lists into device declarations and keeps them for reuse. A
 * request first searches the entries by list address; only a miss adds an entry, translates the
 * list and asks the device. A failure is stored too, so a refused list is not tried again until
 * ReleaseAll empties the registry.
 */
#include "platform/device/VertexDeclRegistry.h"

#include "engine/kernel/Log_Z.h"

#include <cstring>

namespace {

bool DeviceDeclType(uint8_t type, host::GfxDeclType& out)
{
    using host::GfxDeclType;
    switch (type) {
    case VertexDeclType::Float1: out = GfxDeclType::Float1; return true;
    case VertexDeclType::Float2: out = GfxDeclType::Float2; return true;
    case VertexDeclType::Float3: out = GfxDeclType::Float3; return true;
    case VertexDeclType::Float4: out = GfxDeclType::Float4; return true;
    case VertexDeclType::Color: out = GfxDeclType::Color; return true;
    case VertexDeclType::UByte4: out = GfxDeclType::UByte4; return true;
    case VertexDeclType::UByte4N: out = GfxDeclType::UByte4N; return true;
    case VertexDeclType::Short2: out = GfxDeclType::Short2; return true;
    case VertexDeclType::Short4: out = GfxDeclType::Short4; return true;
    case VertexDeclType::Short2N: out = GfxDeclType::Short2N; return true;
    case VertexDeclType::Short4N: out = GfxDeclType::Short4N; return true;
    case VertexDeclType::Float16x2: out = GfxDeclType::Float16x2; return true;
    case VertexDeclType::Float16x4: out = GfxDeclType::Float16x4; return true;
    // A type without a case fails the whole list in ToDeviceElements, so a new element type needs
    // one here.
    default: return false;
    }
}

bool DeviceDeclUsage(uint8_t usage, host::GfxDeclUsage& out)
{
    using host::GfxDeclUsage;
    switch (usage) {
    case VertexDeclUsage::Position: out = GfxDeclUsage::Position; return true;
    case VertexDeclUsage::BlendWeight: out = GfxDeclUsage::BlendWeight; return true;
    case VertexDeclUsage::BlendIndices: out = GfxDeclUsage::BlendIndices; return true;
    case VertexDeclUsage::Normal: out = GfxDeclUsage::Normal; return true;
    case VertexDeclUsage::TexCoord: out = GfxDeclUsage::TexCoord; return true;
    case VertexDeclUsage::Color: out = GfxDeclUsage::Color; return true;
    default: return false;
    }
}

} // namespace

bool VertexDeclRegistry::ToDeviceElements(std::span<const VertexElement9> list, std::vector<host::GfxVertexElement>& out)
{
    out.clear();
    for (const VertexElement9& e : VertexDeclElements(list)) {
        host::GfxVertexElement element;
        element.stream = e.stream;
        element.offset = e.offset;
        element.usageIndex = e.usageIndex;
        // On this exit out still holds the elements translated so far, so use it only after true.
        if (!DeviceDeclType(e.type, element.type) || !DeviceDeclUsage(e.usage, element.usage))
            return false;
        out.push_back(element);
    }
    return true;
}

VertexDeclRegistry::Entry& VertexDeclRegistry::DeclareVertexDecl(host::GfxDevice& device,
                                                                 std::span<const VertexElement9> list, const char* name)
{
    for (uint32_t i = 0; i < entries.Count(); ++i) {
        // Only the pointer counts, so a list must outlive its entry; reused storage would match
        // the old declaration.
        if (entries[i].elements == list.data())
            return entries[i];
    }
    Entry& entry = entries.Add();
    entry.elements = list.data();
    std::strncpy(entry.name, name != nullptr ? name : "", kNameBytes - 1);
    // strncpy adds no terminator to a name of 63 or more characters; a 70-character name keeps its
    // first 63.
    entry.name[kNameBytes - 1] = '\0';
    std::vector<host::GfxVertexElement> elements;
    // A list that cannot be translated never reaches the device and is logged like a refusal.
    const host::GfxResult r = ToDeviceElements(list, elements) ? device.CreateVertexDecl(elements, entry.declaration)
                                                                : host::GfxResult::InvalidCall;
    if (r != host::GfxResult::Ok)
        LogF(kLogChannel, 0, ">? Vertex declaration %s refused by the device", entry.name);
    return entry;
}

void VertexDeclRegistry::ReleaseAll()
{
    // Tests i, then decrements it: 3 entries give 2, 1, 0, and an empty registry never enters the
    // loop.
    for (uint32_t i = entries.Count(); i-- > 0;)
        entries[i].declaration.reset();
    entries.Clear();
}
