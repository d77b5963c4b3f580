/*
 * Checks a scene's text against a keyword table and turns its lines into test effects for an
 * effects manager. FxScene::Read stores a line only when its count of numbers is right, which is
 * why the builders here index those numbers without checks. BuildFxScene then takes the stored
 * lines in order and picks a builder by keyword. The builders set up an effect and hand it to the
 * manager by raw pointer, except for drawer particles, which go to the separate drawer. Texture
 * rectangles and material indices come from the manager's material table, so that table must be
 * filled before the build.
 */
#include "tools/weather/FxScene.h"

#include "engine/kernel/Globals.h"
#include "engine/render/Renderer_Z.h"
#include "engine/render/VertexBuffer_Z.h"
#include "engine/render/VertexFormat.h"
#include "game/weather/FXParticlesDraw_G.h"
#include "game/weather/FxColour.h"
#include "game/weather/SpecialEffectsCloudTank_G.h"
#include "game/weather/SpecialEffectsEmitter_G.h"
#include "game/weather/SpecialEffectsManager_G.h"
#include "game/weather/SpecialEffectsMesh_G.h"
#include "game/weather/SpecialEffectsProjection_G.h"
#include "game/weather/SpecialEffectsQuad_G.h"
#include "game/weather/SpecialEffectsRibbonTrail_G.h"
#include "game/weather/SpecialEffectsCloudTop_G.h"
#include "game/weather/SpecialEffectsRainTank_G.h"
#include "game/weather/SpecialEffectsSnowTank_G.h"
#include "game/weather/SpecialEffectsSplashTank_G.h"
#include "game/weather/SpecialEffectsTank_G.h"
#include "game/weather/SpecialEffectsThunder_G.h"
#include "tools/weather/FxKeywordLines.h"
#include "tools/weather/FxSceneEmitters.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>

namespace {

// One table entry: FxReadKeywordLines matches a line's first word against name, and FxScene::Read
// demands exactly that many numbers after it.
struct Keyword {
    const char* name;
    size_t numbers;
};

// "console" takes its frame, then the rest of the line as text.
constexpr Keyword kKeywords[] = {
    {"camera", 3},  {"viewports", 1}, {"material", 4}, {"emitter", 6}, {"late", 6},       {"quads", 6},
    {"ribbons", 7}, {"tank", 5},      {"owntank", 4},  {"mesh", 1},    {"projection", 3}, {"trail", 2},
    {"console", 1}, {"param", 2},   {"snow", 2},     {"rain", 2},     {"splash", 2},  {"thunder", 2},
    {"cloudtop", 6}, {"lighting", 1}, {"particles", 5}, {"clouds", 1},
    {"flame", 11},   {"track", 8},
};

// Counts are kept small: a scene is a test of the manager, not of the machine's memory.
int32_t Count(float value)
{
    // Clamping comes before the cast because converting a float outside the int32_t range is
    // undefined. So -3 gives 0, 2.7 gives 2 and 250000 gives 100000.
    return static_cast<int32_t>(std::floor(std::fmax(0.0f, std::fmin(value, 100000.0f))));
}

// Turns a rectangle kept as corner and extent into two opposite corners in half floats: {0.5,
// 0.25, 0.5, 0.25} becomes 0.5, 0.25, 1.0, 0.5. A negative index or one past the table gives the
// whole texture.
void Rectangle(const SpecialEffectsManager_G& m, int32_t material, uint16_t (&texture)[4])
{
    float rect[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    if (material >= 0 && static_cast<size_t>(material) < m.fxMaterials.size())
        for (int i = 0; i < 4; ++i)
            rect[i] = m.fxMaterials[static_cast<size_t>(material)].rect[i];
    texture[0] = FloatToHalf(rect[0]);
    texture[1] = FloatToHalf(rect[1]);
    texture[2] = FloatToHalf(rect[0] + rect[2]);
    texture[3] = FloatToHalf(rect[1] + rect[3]);
}

// Makes a white, opaque particle. The current size and opacity are written directly because
// SceneEmitter::Update is empty and would not derive them before the draw.
SpecialEffectsParticle_G Sprite(const SpecialEffectsManager_G& m, int32_t material, const Vec3f& at)
{
    SpecialEffectsParticle_G p;
    p.position = at;
    p.size = 1.0f;
    p.currentSize = FloatToHalf(0.5f);
    p.colour[0] = p.colour[1] = p.colour[2] = FloatToHalf(1.0f);
    p.currentOpacity = FloatToHalf(1.0f);
    Rectangle(m, material, p.textureRect);
    return p;
}

/// Test emitter: a row of sprites, quads or ribbons that stays as built.
class SceneEmitter : public SpecialEffectsBaseEmitter_G {
public:
    void Update(float) override {}
    void Draw(SpecialEffectsManager_G& m) override
    {
        // AddEmitter fills just one of the three containers, so the other two calls pass a count
        // of 0.
        m.AppendParticles(sprites.data(), static_cast<int32_t>(sprites.size()), drawLayer, material, 0);
        m.AppendQuads(quads.data(), static_cast<int32_t>(quads.size()), drawLayer, material);
        m.AppendRibbons(ribbons.get(), ribbonCount, drawLayer, material, 0);
    }
    int32_t material = 0;
    std::vector<SpecialEffectsParticle_G> sprites;
    std::vector<SpecialEffectsQuad_G> quads;
    std::unique_ptr<SpecialEffectsRibbon_G[]> ribbons;
    int32_t ribbonCount = 0;
};

/// Test tank through the shared stream.
class SceneTank : public SpecialEffectsTank_G {
public:
    void* GetParticles() override
    {
        // This test has to agree with the one in AddTank, which fills the ribbons for kinds from
        // kRibbons up and the sprites for the rest; the container not chosen stays empty.
        return geometryKind >= kRibbons ? static_cast<void*>(ribbons.get()) : static_cast<void*>(sprites.data());
    }
    std::vector<SpecialEffectsParticle_G> sprites;
    std::unique_ptr<SpecialEffectsRibbon_G[]> ribbons;
};

/// Test tank with a buffer of its own, 128 bytes a particle, built on its first draw.
class SceneOwnTank : public SpecialEffectsTank_G {
public:
    void BuildVertexBuffer(Renderer_Z& r) override
    {
        // 128 bytes are four vertices at the stride of 32 set below, so a capacity of 100 takes
        // 12800 bytes.
        const uint32_t bytes = static_cast<uint32_t>(capacity) * 128;
        vertexBuffer = r.CreateVertexBuffer(bytes, Renderer_Z::kPooledBufferFlags);
        // The memory is cleared only if both the creation and the lock succeed; the primitive
        // record is set either way, with a null buffer after a failed creation.
        if (vertexBuffer != nullptr) {
            if (void* v = vertexBuffer->Lock(0, bytes, 0)) {
                std::memset(v, 0, bytes);
                vertexBuffer->Unlock();
            }
        }
        primitiveRecord->vertexBuffer = vertexBuffer;
        primitiveRecord->stride = 32;
        rebuild = 0;
    }
};

/// Test mesh: that many instances every update.
class SceneMesh : public SpecialEffectsMesh_G {
public:
    void Update(float) override
    {
        // Since the manager's draw empties the base lists, the instances are added again at each
        // update, at x = 0, 1, 2 and so on.
        for (int32_t i = 0; i < instances; ++i)
            basePositions.Add({static_cast<float>(i), 0.0f, 0.0f});
    }
    int32_t instances = 0;
};

// Replaces out with count ribbons, each running along x in steps of 0.5 and lying one unit above
// the one before. With 2 ribbons of 3 points at the origin, the second gets (0, 1, 0), (0.5, 1, 0)
// and (1, 1, 0).
void FillRibbons(std::unique_ptr<SpecialEffectsRibbon_G[]>& out, int32_t count, int32_t points, const Vec3f& at,
                 const SpecialEffectsManager_G& m, int32_t material)
{
    out.reset(new SpecialEffectsRibbon_G[static_cast<size_t>(count)]);
    for (int32_t r = 0; r < count; ++r) {
        SpecialEffectsRibbon_G& ribbon = out[static_cast<size_t>(r)];
        Rectangle(m, material, ribbon.textureRect);
        ribbon.colour[0] = ribbon.colour[1] = ribbon.colour[2] = FloatToHalf(1.0f);
        ribbon.currentOpacity = FloatToHalf(1.0f);
        ribbon.size = 0.25f;
        ribbon.textureScale = 1.0f;
        ribbon.points.Clear();
        for (int32_t i = 0; i < points; ++i)
            ribbon.points.Add(at + Vec3f(0.5f * static_cast<float>(i), static_cast<float>(r), 0.0f));
    }
}

void AddEmitter(const FxSceneLine& line, SpecialEffectsManager_G& m)
{
    const std::vector<float>& n = line.numbers;
    auto* e = new SceneEmitter;
    e->drawLayer = static_cast<int32_t>(n[0]);
    e->material = static_cast<int32_t>(n[1]);
    e->position = Vec3f(n[2], n[3], n[4]);
    const int32_t count = Count(n[5]);
    // Only a ribbons line has a seventh number, so n[6] may be read in this branch alone.
    if (line.keyword == "ribbons") {
        FillRibbons(e->ribbons, count, Count(n[6]), e->position, m, e->material);
        e->ribbonCount = count;
    } else if (line.keyword == "quads") {
        for (int32_t i = 0; i < count; ++i) {
            SpecialEffectsQuad_G q;
            // Quads are one unit wide and their centres 1.5 apart, which leaves a gap of 0.5
            // between neighbours.
            const Vec3f c = e->position + Vec3f(1.5f * static_cast<float>(i), 0.0f, 0.0f);
            // The corners go in strip order: lower left, upper left, lower right, upper right. The
            // v coordinate runs against y, so corner 0 gets uv (0, 1) and corner 1 gets (0, 0);
            // the material's rectangle is not applied here.
            const float dx[4] = {-0.5f, -0.5f, 0.5f, 0.5f};
            const float dy[4] = {-0.5f, 0.5f, -0.5f, 0.5f};
            for (int k = 0; k < 4; ++k) {
                q.corners[k].position = c + Vec3f(dx[k], dy[k], 0.0f);
                q.corners[k].uv = Vec2f(dx[k] + 0.5f, 0.5f - dy[k]);
            }
            e->quads.push_back(q);
        }
    } else {
        for (int32_t i = 0; i < count; ++i)
            e->sprites.push_back(Sprite(m, e->material, e->position + Vec3f(0.5f * static_cast<float>(i), 0.0f, 0.0f)));
    }
    // A late line builds the same sprites as an emitter line and differs only in this flag, which
    // is false for it.
    m.AddEmitter(line.keyword != "late", e);
}

void AddTank(const FxSceneLine& line, SpecialEffectsManager_G& m)
{
    const std::vector<float>& n = line.numbers;
    const bool own = line.keyword == "owntank";
    SpecialEffectsTank_G* tank = nullptr;
    // A tank line starts with its kind and an owntank line does not, so the shared fields begin at
    // index 1 or 0. Count, layer, material and depth then follow in the same order for both.
    const size_t at = own ? 0 : 1;
    const int32_t count = Count(n[at]);
    if (own) {
        tank = new SceneOwnTank;
    } else {
        auto* shared = new SceneTank;
        shared->ownBuffer = 0;
        // The kind is clamped as a float before it is narrowed to a byte: -3 becomes 1 and 9
        // becomes 4.
        shared->geometryKind = static_cast<uint8_t>(std::fmin(std::fmax(n[0], 1.0f), 4.0f));
        const int32_t material = static_cast<int32_t>(n[at + 2]);
        if (shared->geometryKind >= SpecialEffectsTank_G::kRibbons)
            FillRibbons(shared->ribbons, count, 4, Vec3f(), m, material);
        else
            for (int32_t i = 0; i < count; ++i)
                shared->sprites.push_back(Sprite(m, material, Vec3f(0.1f * static_cast<float>(i), 1.0f, 5.0f)));
        tank = shared;
    }
    tank->drawLayer = static_cast<int32_t>(n[at + 1]);
    tank->fxMaterial = static_cast<int32_t>(n[at + 2]);
    tank->drawBias = n[at + 3];
    // Started with the same count that sized the sprites or ribbons above, so the two must be
    // changed together.
    tank->Start(count);
    m.AddTank(tank);
}

void AddProjection(const FxSceneLine& line, SpecialEffectsManager_G& m)
{
    auto* projection = new SpecialEffectsProjection_G;
    projection->drawLayer = static_cast<int32_t>(line.numbers[0]);
    // The quads step right by 0.4 from x = -0.6, so four of them sit at -0.6, -0.2, 0.2 and 0.6,
    // and a fifth lands on the picture's edge at 1.0.
    for (int32_t i = 0; i < Count(line.numbers[2]); ++i) {
        FxProjectionQuad q;
        // Screen space runs from -1 to 1 across and up the picture.
        q.position = Vec3f(-0.6f + 0.4f * static_cast<float>(i), 0.6f, 0.0f);
        q.size = Vec2f(0.1f, 0.1f);
        q.material = static_cast<int32_t>(line.numbers[1]);
        // These corners go round the quad, unlike the strip order used for the free quads in
        // AddEmitter.
        q.uv[0] = Vec2f(0.0f, 0.0f);
        q.uv[1] = Vec2f(1.0f, 0.0f);
        q.uv[2] = Vec2f(1.0f, 1.0f);
        q.uv[3] = Vec2f(0.0f, 1.0f);
        projection->quads.Add(q);
    }
    m.AddProjection(projection);
}

void AddTrail(const FxSceneLine& line, SpecialEffectsManager_G& m)
{
    auto* emitter = new SpecialEffectsEmitter_G<SpecialEffectsRibbonTrail_G>;
    emitter->drawLayer = 27;
    emitter->Particles().emplace_back();
    // The reference points into the emitter's own container, so no further particle may be added
    // while it is in use.
    SpecialEffectsRibbonTrail_G& trail = emitter->Particles().back();
    trail.size = 0.2f;
    trail.motionMode = 2;
    // Two vertices a point along x; the trail builds them at once so that they can be kept.
    const int32_t points = Count(line.numbers[0]) / 2;
    // Halving drops an odd vertex: 7 vertices give 3 points, at x = 0, 0.25 and 0.5.
    for (int32_t i = 0; i < points; ++i)
        trail.AddPoint(Vec3f(0.25f * static_cast<float>(i), 0.0f, 0.0f), Float4{1.0f, 1.0f, 1.0f, 1.0f}, Vec3f(),
                       Vec3f(0.0f, 1.0f, 0.0f));
    // A step of zero builds the vertices without moving time on; it has to come after the last
    // point and before the trail is registered.
    trail.Update(0.0f);
    m.AddTrailEmitter(emitter);
    // Any value other than 0 registers the trail, not just 1.
    if (line.numbers[1] != 0.0f)
        m.RegisterGeometry(trail);
}

// The weather tanks, as the weather makes them: the FX material is the scene's material index.
void AddWeatherTank(const FxSceneLine& line, SpecialEffectsManager_G& m)
{
    const int32_t count = Count(line.numbers[0]);
    SpecialEffectsTank_G* tank = nullptr;
    const std::string& k = line.keyword;
    if (k == "snow")
        tank = new SpecialEffectsSnowTank_G(&m);
    else if (k == "rain")
        tank = new SpecialEffectsRainTank_G(&m);
    else if (k == "splash")
        tank = new SpecialEffectsSplashTank_G(&m);
    else {
        auto* thunder = new SpecialEffectsThunder_G;
        thunder->effects = &m;
        tank = thunder;
    }
    // Index 0 is used only when the table has an entry; -1 stands for no material.
    tank->fxMaterial = m.fxMaterials.empty() ? -1 : 0;
    // The splash tank brings its own rain tank, which would otherwise not get the scene's
    // material, as only the outer tank was set above.
    if (auto* splash = dynamic_cast<SpecialEffectsSplashTank_G*>(tank))
        splash->rainTank->fxMaterial = tank->fxMaterial;
    m.AddTank(tank);
    tank->Start(count);
    // The amount is limited to 0 to 1, so 3 acts as 1 and -2 as 0.
    tank->SetIntensity(std::fmin(std::fmax(line.numbers[1], 0.0f), 1.0f));
}

/// A cloud deck that puts its point back every frame, as the tornado effects do: the manager's
/// draw empties the base lists.
class SceneCloudTop : public SpecialEffectsCloudTop_G {
public:
    void Update(float dt) override
    {
        // Adding only to an empty list keeps a single deck even if two updates run with no draw
        // between them. The point must be there before the base class updates.
        if (basePositions.GetCount() == 0)
            basePositions.Add(at);
        SpecialEffectsCloudTop_G::Update(dt);
    }
    Vec3f at;
};

void AddCloudTop(const FxSceneLine& line, SpecialEffectsManager_G& m)
{
    auto* deck = new SceneCloudTop;
    // Without a renderer the deck is still set up and added, but not built.
    if (Renderer_Z* r = gData.renderer)
        deck->Build(*r);
    deck->at = Vec3f(line.numbers[0], line.numbers[1], line.numbers[2]);
    deck->halfSize = line.numbers[3];
    deck->baseHeight = line.numbers[4];
    deck->spinSpeed = line.numbers[5];
    deck->vertexValue = 1.0f;
    m.AddMesh(deck);
}

// Drawer particles: batch b of 32 at column b % 16 and row b / 16, 12 apart; each particle rises
// slowly, turns, fades over a long life and takes its batch's hue.
void AddDrawerParticles(const FxSceneLine& line, SpecialEffectsManager_G& m, FXParticlesDraw_G& drawer)
{
    const std::vector<float>& n = line.numbers;
    const auto material = static_cast<int32_t>(n[0]);
    // Grows a table of at most kDrawMaterial entries so that the drawer's entry exists, filling
    // every new entry with a copy of the chosen material. A longer table is left alone, and so is
    // the table when the index is out of range.
    if (material >= 0 && static_cast<size_t>(material) < m.fxMaterials.size() &&
        m.fxMaterials.size() <= static_cast<size_t>(FXParticlesDraw_G::kDrawMaterial))
        m.fxMaterials.resize(FXParticlesDraw_G::kDrawMaterial + 1, m.fxMaterials[static_cast<size_t>(material)]);
    SpecialEffectsEmitter_G<SpecialEffectsParticle_G> emitter;
    const Vec3f origin(n[1], n[2], n[3]);
    const int32_t count = Count(n[4]);
    for (int32_t i = 0; i < count; ++i) {
        // Particle 545 is number 1 of batch 17, which stands in column 1 and row 1, so its batch
        // is offset by (12, 0, 12).
        const int32_t batch = i / 32;
        const float k = static_cast<float>(i % 32);
        SpecialEffectsParticle_G p = Sprite(m, material, origin);
        // Within a batch, k serves as an angle in radians and as a height step, so the 32
        // particles wind up a helix of radius 0.7 from y = -1 to 0.86.
        p.position += Vec3f(12.0f * static_cast<float>(batch % 16), 0.0f, 12.0f * static_cast<float>(batch / 16)) +
                      Vec3f(0.7f * std::cos(k), 0.06f * k - 1.0f, 0.7f * std::sin(k));
        p.life = 1000.0f;
        p.size = 0.6f;
        p.birthTime = m.fxClock;
        p.velocity = Vec3f(0.0f, 0.2f, 0.0f);
        p.rotationSpeed = 1.0f;
        p.baseOpacity = 1.0f;
        p.opacityCurveParam = 0x0101;
        p.sizeCurveParam = 0x0003;
        // The hue is wrapped into 0 to 6: batch 17 gives 6.29, which becomes 0.29. The result
        // replaces the white set by Sprite.
        const Float4 colour = HsvToRgb(Float4{std::fmod(0.37f * static_cast<float>(batch), 6.0f), 0.6f, 1.0f, 1.0f});
        p.colour[0] = FloatToHalf(colour.x);
        p.colour[1] = FloatToHalf(colour.y);
        p.colour[2] = FloatToHalf(colour.z);
        drawer.AddParticle(p, emitter);
    }
}

void AddClouds(const FxSceneLine& line, SpecialEffectsManager_G& m)
{
    auto* tank = new SpecialEffectsCloudTank_G;
    tank->fxMaterial = m.fxMaterials.empty() ? -1 : 0;
    m.AddTank(tank);
    // Placing a cloud checks the spacing against every cloud before it: a few thousand at most.
    tank->Start(std::min(Count(line.numbers[0]), 4096));
}

} // namespace

bool FxScene::Read(const std::string& text, std::string& error)
{
    // Lines gather here first, so a failure part way through leaves the scene's own lines
    // untouched.
    std::vector<FxSceneLine> read;
    const auto readLine = [&](int32_t number, const std::string& name, const Keyword& keyword,
                              std::istringstream& words) {
        FxSceneLine line;
        line.lineNumber = number;
        line.keyword = name;
        std::string word;
        // The size test comes first so that no word is taken once the count is reached. That
        // leaves a console line's text unread: "console 5 wind on" gives the number 5 and the text
        // "wind on".
        while (line.numbers.size() < keyword.numbers && words >> word) {
            float value = 0.0f;
            if (!FxKeywordNumber(word, value)) {
                error = FxLineError(number, "not a number: " + word);
                return false;
            }
            line.numbers.push_back(value);
        }
        std::getline(words >> std::ws, line.text);
        // Text must be left over on a console line and on no other, so "mesh 3 4" fails because of
        // its "4". Too few numbers fail the first test. Comments are cut before this point, so
        // console text cannot hold "//".
        if (line.numbers.size() != keyword.numbers || (line.keyword == "console") == line.text.empty()) {
            error = FxLineError(number, line.keyword + " takes " + std::to_string(keyword.numbers) + " numbers" +
                                            (line.keyword == "console" ? " and a line" : ""));
            return false;
        }
        read.push_back(std::move(line));
        return true;
    };
    if (!FxReadKeywordLines(text, kKeywords, readLine, error))
        return false;
    lines = std::move(read);
    return true;
}

// Builds in line order, and effects are added in that order too. Keywords with no branch here,
// such as camera or console, reach the end of the chain and add nothing from this file. A
// particles line without a drawer also falls past its branch to the later tests.
void BuildFxScene(const FxScene& scene, SpecialEffectsManager_G& manager, FXParticlesDraw_G* drawer)
{
    for (const FxSceneLine& line : scene.lines) {
        const std::string& k = line.keyword;
        if (k == "emitter" || k == "late" || k == "quads" || k == "ribbons")
            AddEmitter(line, manager);
        else if (k == "tank" || k == "owntank")
            AddTank(line, manager);
        else if (k == "projection")
            AddProjection(line, manager);
        else if (k == "trail")
            AddTrail(line, manager);
        else if (k == "snow" || k == "rain" || k == "splash" || k == "thunder")
            AddWeatherTank(line, manager);
        else if (k == "cloudtop")
            AddCloudTop(line, manager);
        else if (k == "particles" && drawer != nullptr)
            AddDrawerParticles(line, manager, *drawer);
        else if (k == "clouds")
            AddClouds(line, manager);
        else if (BuildFxSceneEmitter(line, manager))
            continue;
        else if (k == "mesh") {
            auto* mesh = new SceneMesh;
            mesh->instances = Count(line.numbers[0]);
            manager.AddMesh(mesh);
        }
    }
}
