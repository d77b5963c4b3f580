#pragma once

#include "engine/render/PrimitiveRecord.h"
#include "engine/scene/Bitmap_Z.h"
#include "engine/scene/Material_Z.h"
#include "tests/platform/device/NullDeviceRendererTest.h"
#include "tests/support/TestClassManager.h"

#include <cstring>
#include <vector>

/// A device renderer on the null back end with a class manager that makes bitmaps and materials,
/// recording into viewport 0 of an open frame.
class ImmediateDrawingTest : public NullDeviceRendererTest {
protected:
    TestClassManager classes;

    void SetUp() override
    {
        NullDeviceRendererTest::SetUp();
        classes->RegisterClass(nullptr, "ResourceObject_Z", nullptr);
        classes->RegisterClass("ResourceObject_Z", "Bitmap_Z", &Construct<Bitmap_Z>);
        classes->RegisterClass("ResourceObject_Z", "Material_Z", &Construct<Material_Z>);
        ASSERT_TRUE(Create(640, 480));
        renderer->BeginRender();
        renderer->SetCurrentViewport(0);
        renderer->SetMaterial(nullptr);
    }

    void TearDown() override
    {
        NullDeviceRendererTest::TearDown();
        classes.DeleteAll();
    }

    const DrawRecordList& Records() const { return renderer->GetRecordList(0, renderer->GetBankIndex()); }

    /// A material of the class manager with the flags and opacity.
    Material_Z& MakeMaterial(const char* name, uint32_t flags, float opacity = 1.0f)
    {
        auto& material = classes.Make<Material_Z>("Material_Z", name);
        material.flags = flags;
        material.opacity = opacity;
        return material;
    }

    /// The screen vertices of a recorded primitive (its vertex count after the rings closed).
    static std::vector<ScreenVertex> ScreenVertices(const PrimitiveRecord& primitive)
    {
        const auto& bytes = static_cast<D3DTnL_VertexBuffer_Z*>(primitive.vertexBuffer)->Buffer()->Bytes();
        std::vector<ScreenVertex> out(primitive.vertexCount);
        std::memcpy(out.data(), bytes.data() + primitive.vertexStart * sizeof(ScreenVertex),
                    out.size() * sizeof(ScreenVertex));
        return out;
    }
};
