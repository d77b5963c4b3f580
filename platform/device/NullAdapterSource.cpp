#include "platform/device/NullAdapterSource.h"

#include "engine/render/PacketType.h"
#include "platform/device/ImmediateRings.h"
#include "platform/host/gfx/GfxNames.h"
#include "platform/host/gfx/NullAdapter.h"

NullAdapterSource::NullAdapterSource(host::NullRecorder& recorder) : recorder(recorder)
{
    // The one packet whose values a trace is read for: the per-object user constants that
    // objects write (a vehicle's dirt shade, for one).
    const PacketRegisterRange user = kPacketRegisters[PacketIndex(PacketType::User)];
    recorder.ShowVertexValues(static_cast<uint32_t>(user.first), static_cast<uint32_t>(user.count), "UserConstant");
    // The strips drawn through the immediate 3D ring (ribbons, 3D text): every vertex's position,
    // colour and texture coordinates.
    recorder.ShowStripVertices(WorldRingWriter::kVertexBytes, WorldRingWriter::kVertexBytes / 4, "StripVertex");
}

host::GfxResult NullAdapterSource::Open(std::unique_ptr<host::GfxAdapter>& out)
{
    out.reset();
    const host::GfxResult r = recorder.Check("OpenAdapter");
    recorder.Record("OpenAdapter -> %s", host::GfxName(r));
    if (r == host::GfxResult::Ok)
        out = std::make_unique<host::NullAdapter>(recorder);
    return r;
}
