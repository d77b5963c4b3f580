/*
 * Makes the default materials, textures and lights as named objects and gives them their values.
 * MakeDefaults creates the objects and stores their handles; the set-up methods then resolve each
 * handle and skip, one by one, those that give no object of the expected class. A write to a
 * material's flags or layers is followed by a call of UpdateFlags.
 */
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/scene/Bitmap_Z.h"
#include "engine/scene/DefaultDaylight.h"
#include "engine/scene/MaterialAnim_Z.h"
#include "engine/scene/MaterialManager_Z.h"
#include "engine/scene/Material_Z.h"
#include "engine/world/LightData_Z.h"
#include "engine/world/SystemDatas_Z.h"

#include <cstring>

namespace {

// The default lights are the daylight model's at 12:30.
constexpr float kDefaultLightTime = 45000.0f;

// Material type bits 0 to 4 of the flag word.
constexpr uint32_t kTypeBloom = 0xC;      // bits 2 and 3
constexpr uint32_t kTypeStencil = 0x10;   // bit 4
// The types are whole values, not separate switches: 0xF contains both bits of 0xC, so a type has
// to be compared under the full mask.
constexpr uint32_t kTypeSonar = 0xF;      // bits 0 to 3

Handle_Z MakeNamed(const char* className, const char* name)
{
    ClassManager_Z* classes = gData.classManager;
    return classes ? classes->NewNamedObject(NameKeyOf(className), NameKeyOf(name)) : Handle_Z();
}

template <class T>
T* As(Handle_Z handle)
{
    return dynamic_cast<T*>(handle.Get());
}

void SetColour(float (&colour)[3], float r, float g, float b)
{
    colour[0] = r;
    colour[1] = g;
    colour[2] = b;
}

void SetFactors(Material_Z& m, float a, float b, float c, float d)
{
    m.factor1 = a;
    m.factor2 = b;
    m.factor3 = c;
    m.factor4 = d;
}

// Replaces the type and keeps the rest of the word: flags 0x1023 with type 0xC become 0x102C.
void SetType(Material_Z& m, uint32_t type)
{
    m.flags = (m.flags & ~Material_Z::kTypeMask) | type;
}

// Filling with 0xFF sets all 16 bits of each 5551 texel, which is full red, green, blue and alpha.
// Without white the pixels stay as Create leaves them; the built flag is set in both cases.
void BuildTexture(Bitmap_Z& bitmap, int32_t size, bool white)
{
    bitmap.Create(BitmapFormat::BM_5551, size, size, nullptr);
    if (white && bitmap.GetData())
        std::memset(bitmap.GetData(), 0xFF, bitmap.GetDataBytes());
    bitmap.flags |= Bitmap_Z::kFlagBuilt;
}

// The third vector goes into the light's position field: for the sun it is the ambient colour, so
// the field holds no place there.
void SetLight(LightData_Z& light, const Vec3f& direction, const Vec3f& colour, const Vec3f& second)
{
    light.direction = direction;
    SetColour(light.colour, colour.x, colour.y, colour.z);
    light.position = second;
}

} // namespace

// shadowHandle and streamingInterrogation are not made here, but filled when libraries are loaded.
// FlashMaterial gets no values in the set-ups and stays as it was created.
void SystemDatas_Z::MakeDefaults()
{
    DefaultMaterialAnim = MakeNamed("MaterialAnim_Z", "DefaultMaterialAnim");
    DefaultMaterial = MakeNamed("Material_Z", "DefaultMaterial");
    DefaultAdditiveMaterial = MakeNamed("Material_Z", "DefaultAdditiveMaterial");
    BloomMaterial = MakeNamed("Material_Z", "BloomMaterial");
    StencilMaterial = MakeNamed("Material_Z", "StencilMaterial");
    SonarMaterial = MakeNamed("Material_Z", "SonarMaterial");
    RadialMBlurMaterial = MakeNamed("Material_Z", "RadialMBlurMaterial");
    FlashMaterial = MakeNamed("Material_Z", "FlashMaterial");
    BlackMaterial = MakeNamed("Material_Z", "BlackMaterial");
    WhiteTexture = MakeNamed("Bitmap_Z", "WhiteTexture");
    BlackTexture = MakeNamed("Bitmap_Z", "BlackTexture");
    BloomTexture = MakeNamed("Bitmap_Z", "BloomTexture");
    OverdrawMaterial = MakeNamed("Material_Z", "OverdrawMaterial");
    DefaultSunLight = MakeNamed("LightData_Z", "DefaultSunLight");
    DefaultSkyLight = MakeNamed("LightData_Z", "DefaultSkyLight");
    LightMaterial = MakeNamed("Material_Z", "LightMaterial");
}

// Every object exists before any set-up runs: the materials name textures made after them.
void SystemDatas_Z::SetUpDefaultTextures()
{
    if (auto* white = As<Bitmap_Z>(WhiteTexture))
        BuildTexture(*white, 64, true);
    if (auto* black = As<Bitmap_Z>(BlackTexture))
        BuildTexture(*black, 64, false);
    if (auto* bloom = As<Bitmap_Z>(BloomTexture))
        BuildTexture(*bloom, 32, true);
}

void SystemDatas_Z::SetUpDefaultMaterials()
{
    SetUpDefaultTextures();
    if (auto* anim = As<MaterialAnim_Z>(DefaultMaterialAnim)) {
        // Registering the animation puts it among those that FindMaterial asks for after the
        // material libraries; its target leads on to the default material.
        anim->target = DefaultMaterial;
        if (MaterialManager_Z* manager = gData.materialManager)
            manager->AddAnimation(DefaultMaterialAnim);
    }
    if (auto* m = As<Material_Z>(DefaultMaterial)) {
        m->layers[0] = WhiteTexture;
        m->UpdateFlags();
    }
    if (auto* m = As<Material_Z>(DefaultAdditiveMaterial)) {
        // Sets bits 5 and 12 and leaves the type in bits 0 to 4 as it was.
        m->flags |= 0x1020;
        m->UpdateFlags();
    }
    if (auto* m = As<Material_Z>(LightMaterial)) {
        m->flags |= 0x1020;
        m->UpdateFlags();
    }
    if (auto* m = As<Material_Z>(BloomMaterial)) {
        SetType(*m, kTypeBloom);
        SetColour(m->colour, 0.35f, 0.35f, 0.35f);
        m->opacity = 1.0f;
        m->UpdateFlags();
    }
    if (auto* m = As<Material_Z>(StencilMaterial)) {
        SetType(*m, kTypeStencil);
        SetColour(m->colour, 0.0f, 0.0f, 0.0f);
        m->opacity = 0.5f;
        m->UpdateFlags();
        // Bit 12 is set after the first UpdateFlags, so the call is repeated for the changed word.
        m->flags |= 0x1000;
        m->UpdateFlags();
    }
    if (auto* m = As<Material_Z>(SonarMaterial)) {
        SetType(*m, kTypeSonar);
        m->layers[0] = BloomTexture;
        m->UpdateFlags();
        SetColour(m->colour, 0.5f, 0.5f, 0.5f);
        SetColour(m->colour2, 0.75f, 0.75f, 1.0f);
        SetFactors(*m, 96.0f, 80.0f, 50.0f, 30.0f);
    }
    if (auto* m = As<Material_Z>(RadialMBlurMaterial)) {
        SetColour(m->colour, 0.5f, 0.5f, 0.5f);
        SetColour(m->colour2, 1.0f, 0.75f, 0.75f);
        SetFactors(*m, 64.0f, 64.0f, 64.0f, 64.0f);
    }
    if (auto* m = As<Material_Z>(BlackMaterial)) {
        m->layers[0] = BlackTexture;
        m->UpdateFlags();
    }
    if (auto* m = As<Material_Z>(OverdrawMaterial)) {
        m->layers[0] = WhiteTexture;
        m->UpdateFlags();
        SetColour(m->colour, 0.0f, 0.0f, 0.0f);
        SetColour(m->colour2, 0.05f, 0.0f, 0.05f);
        m->flags |= 0x1020;
        m->UpdateFlags();
        m->UpdateFlags();
    }
}

// The time is in seconds: 12.5 * 3600 = 45000. Both lights come from one evaluation, so they
// belong to the same time of day. The sky has no ambient colour to pass and stores a default
// Vec3f.
void SystemDatas_Z::SetUpDefaultLights()
{
    const DefaultDaylight daylight = EvaluateDefaultDaylight(kDefaultLightTime, 0.0f);
    if (auto* sun = As<LightData_Z>(DefaultSunLight))
        SetLight(*sun, daylight.sunDirection, daylight.sunColour, daylight.sunAmbient);
    if (auto* sky = As<LightData_Z>(DefaultSkyLight))
        SetLight(*sky, daylight.skyDirection, daylight.skyColour, Vec3f());
}
