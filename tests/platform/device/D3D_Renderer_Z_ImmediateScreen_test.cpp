/*
 * Draws flat shapes, lines and projected points through the renderer's immediate calls, then
 * inspects the draw records and vertices they leave. Shapes with equal states share one open
 * record, where two extra vertices join each strip to the one before. BeginShape2D reserves
 * vertices and EndShape2D settles how many are kept, so the two go in pairs. The tests call
 * CloseImmediateRings before they decode vertices, while record counts and state masks are also
 * read with a record still open.
 */
#include "engine/maths/Mat4x4.h"
#include "tests/platform/device/ImmediateDrawingTest.h"

namespace {

const Float4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const Float4 kHalfRed{1.0f, 0.0f, 0.0f, 0.5f};

class ScreenRingDrawing : public ImmediateDrawingTest {
protected:
    // Draws 10 wide and 5 high from (x, y), so Rect(20, 30) ends at (30, 35). The default depth of
    // 0.1 lies above 0.05, the value to which a depth of 0 is raised, so that limit does not come
    // into play.
    void Rect(float x, float y, const Float4& colour = kWhite, float depth = 0.1f, int32_t depthTest = 1)
    {
        renderer->DrawRect2D({x, y}, {x + 10.0f, y + 5.0f}, {0.0f, 0.0f}, {1.0f, 1.0f}, colour, colour, depth,
                             depthTest);
    }
};

} // namespace

TEST_F(ScreenRingDrawing, TwoRectanglesWithTheSameStatesMakeOneStripJoinedByDegenerateTriangles)
{
    Rect(0.0f, 0.0f);
    Rect(20.0f, 30.0f);
    renderer->CloseImmediateRings();
    ASSERT_EQ(Records().Count(), 1);
    const DrawRecord& record = Records()[0];
    EXPECT_EQ(record.drawKind, 0);
    EXPECT_EQ(record.subKind, 3);
    EXPECT_EQ(record.renderStateMask, 0x0F);
    const PrimitiveRecord& strip = *record.primitive;
    EXPECT_EQ(strip.primitiveType, 5);
    EXPECT_EQ(strip.declaration, 16);
    EXPECT_EQ(strip.stride, 24);
    // A strip of n vertices has n - 2 triangles. Two rectangles give 4 + 2 + 4 = 10 vertices and 8
    // triangles, of which 4 belong to the join and have no area.
    EXPECT_EQ(strip.primitiveCount, 8u);
    ASSERT_EQ(strip.vertexCount, 10u);
    const std::vector<ScreenVertex> v = ScreenVertices(strip);
    EXPECT_FLOAT_EQ(v[3].x, 10.0f);
    EXPECT_FLOAT_EQ(v[3].y, 5.0f);
    // The join repeats the first shape's last and the second shape's first positions.
    EXPECT_FLOAT_EQ(v[4].x, 10.0f);
    EXPECT_FLOAT_EQ(v[4].y, 5.0f);
    EXPECT_FLOAT_EQ(v[5].x, 20.0f);
    EXPECT_FLOAT_EQ(v[5].y, 30.0f);
    // Index 4 has colour 0 and index 5 has u -1, unlike any real corner here. They cannot show on
    // screen, since each triangle they belong to has two corners at the same position.
    EXPECT_EQ(v[4].colour, 0u);
    EXPECT_FLOAT_EQ(v[5].u, -1.0f);
    EXPECT_FLOAT_EQ(v[6].x, 20.0f);
    EXPECT_FLOAT_EQ(v[9].x, 30.0f);
    EXPECT_FLOAT_EQ(v[9].y, 35.0f);
    EXPECT_EQ(v[0].colour, 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(v[1].u, 1.0f);
    EXPECT_FLOAT_EQ(v[1].v, 0.0f);
}

TEST_F(ScreenRingDrawing, AQuadsCornersGoingRoundItAreWrittenInStripOrder)
{
    // Corners round the quad (the callers' order); the strip must cover the whole quad: 0, 1, 3, 2.
    const Vec2f corners[4] = {{0.0f, 0.0f}, {8.0f, 0.0f}, {8.0f, 6.0f}, {0.0f, 6.0f}};
    const Vec3f colours[4] = {{1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 1.0f}};
    const Vec2f uv[4] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    renderer->DrawQuad2D(corners, nullptr, colours, uv, 0.1f, 1.0f, 1);
    renderer->CloseImmediateRings();
    ASSERT_EQ(Records().Count(), 1);
    const PrimitiveRecord& strip = *Records()[0].primitive;
    ASSERT_EQ(strip.vertexCount, 4u);
    const std::vector<ScreenVertex> v = ScreenVertices(strip);
    // Strip vertex i comes from corner order[i]. The triangles are then 0, 1, 3 and 1, 3, 2, which
    // share a diagonal and fill the quad. In the callers' order they would be 0, 1, 2 and 1, 2, 3,
    // which overlap and leave part of the quad empty.
    const int order[4] = {0, 1, 3, 2};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(v[i].x, corners[order[i]].x);
        EXPECT_FLOAT_EQ(v[i].y, corners[order[i]].y);
        EXPECT_FLOAT_EQ(v[i].u, uv[order[i]].x);
        EXPECT_FLOAT_EQ(v[i].v, uv[order[i]].y);
    }
    EXPECT_EQ(v[2].colour, v[3].colour) << "the bottom corners keep their colour";
    EXPECT_NE(v[0].colour, v[2].colour);
}

TEST_F(ScreenRingDrawing, StateBitsFollowAlphaDepthTestAndMaterialType)
{
    struct Case {
        uint32_t materialFlags;
        const Float4* colour;
        int32_t depthTest;
        uint16_t bits;
    };
    // Compared with 0x0F in the opaque first row, alpha 0.5 sets 0x10 and clears 0x02, giving
    // 0x1D. Material value 22 keeps 0x02, giving 0x1F. Without the depth test both 0x01 and 0x02
    // go, which gives 0x0C opaque and 0x1C blended. Value 11 leaves just 0x03, and 0x20 blends
    // even opaque white.
    const Case cases[] = {
        {0, &kWhite, 1, 0x0F},    {0, &kHalfRed, 1, 0x1D}, {22, &kHalfRed, 1, 0x1F}, {0, &kWhite, 0, 0x0C},
        {0, &kHalfRed, 0, 0x1C},  {11, &kWhite, 1, 0x03},  {0x20, &kWhite, 1, 0x1D},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(i);
        char name[16];
        std::snprintf(name, sizeof name, "M%d", i++);
        // A new material each round starts a new record, so the count rises by exactly one even
        // when the mask equals the previous one.
        renderer->SetMaterial(&MakeMaterial(name, c.materialFlags));
        const int32_t before = Records().Count();
        Rect(0.0f, 0.0f, *c.colour, 0.1f, c.depthTest);
        ASSERT_EQ(Records().Count(), before + 1);
        EXPECT_EQ(Records()[before].renderStateMask, c.bits);
    }
}

TEST_F(ScreenRingDrawing, AlphaIsLimitedByTheMaterialOpacityAndDepthRaisedToTheNearPlane)
{
    renderer->SetMaterial(&MakeMaterial("Faded", 0, 0.5f));
    Rect(0.0f, 0.0f, kWhite, 0.0f);
    renderer->CloseImmediateRings();
    const std::vector<ScreenVertex> v = ScreenVertices(*Records()[0].primitive);
    EXPECT_FLOAT_EQ(v[0].z, 0.05f);
    // The opacity brings white's alpha down from 1.0 to 0.5. 0.5 * 255 = 127.5 is cut to 127, or
    // 0x7F in the top byte, and the other three channels stay 0xFF.
    EXPECT_EQ(v[0].colour, 0x7FFFFFFFu);
    EXPECT_EQ(Records()[0].renderStateMask & 0x12, 0x10);
}

TEST_F(ScreenRingDrawing, AChangeOfMaterialStatesTypeOrShaderModeStartsANewRecord)
{
    Rect(0.0f, 0.0f);
    Rect(0.0f, 0.0f, kHalfRed);                 // state bits
    renderer->SetMaterial(&MakeMaterial("Other", 0));
    Rect(0.0f, 0.0f, kHalfRed);                 // material
    renderer->DrawLine2D({0.0f, 0.0f}, {5.0f, 5.0f}, kWhite, 0.1f);     // type
    Vec3f first(0.0f, 0.0f, 0.1f);
    ScreenVertex* out = renderer->BeginShape2D(first, 4, true, 5, 2);   // shader mode
    ASSERT_NE(out, nullptr);
    renderer->EndShape2D(first, 4);
    ASSERT_EQ(Records().Count(), 5);
    EXPECT_EQ(Records()[3].primitive->primitiveType, 2);
    // The line's record has no material, although one is still set on the renderer.
    EXPECT_EQ(Records()[3].material, nullptr);
    EXPECT_EQ(Records()[4].drawOption, 2);
    for (int32_t i = 0; i < Records().Count(); ++i) {
        EXPECT_EQ(Records()[i].drawKind, 0);
        EXPECT_EQ(Records()[i].subKind, 3);
    }
}

TEST_F(ScreenRingDrawing, TrianglesAreAFanWrittenAsOneStripWithDegenerateJoins)
{
    const Vec2f points[4] = {{0.0f, 0.0f}, {10.0f, 0.0f}, {10.0f, 10.0f}, {0.0f, 10.0f}};
    // The second argument counts triangles, and each one starts at points[0], so four points give
    // two.
    renderer->DrawTriangles2D(points, 2, kWhite, 0.1f);
    renderer->CloseImmediateRings();
    const PrimitiveRecord& strip = *Records()[0].primitive;
    EXPECT_EQ(strip.primitiveCount, 6u);
    ASSERT_EQ(strip.vertexCount, 8u);
    const std::vector<ScreenVertex> v = ScreenVertices(strip);
    // The source points in order are 0, 1, 2, then 2 and 0 as the join, then 0, 2, 3. These 8
    // vertices make 6 strip triangles, 4 of them without area.
    const float expectedX[8] = {0.0f, 10.0f, 10.0f, 10.0f, 0.0f, 0.0f, 10.0f, 0.0f};
    const float expectedY[8] = {0.0f, 0.0f, 10.0f, 10.0f, 0.0f, 0.0f, 10.0f, 10.0f};
    for (int i = 0; i < 8; ++i) {
        EXPECT_FLOAT_EQ(v[i].x, expectedX[i]) << i;
        EXPECT_FLOAT_EQ(v[i].y, expectedY[i]) << i;
    }
}

TEST_F(ScreenRingDrawing, StripsAndTrianglesJoinLikeRectangles)
{
    const Vec2f strip[4] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}};
    renderer->DrawStrip2D(strip, 2, kWhite, 0.1f);
    const Vec2f triangle[3] = {{5.0f, 5.0f}, {6.0f, 5.0f}, {5.0f, 6.0f}};
    renderer->DrawTriangle2D(triangle, kWhite, 0.1f);
    renderer->CloseImmediateRings();
    ASSERT_EQ(Records().Count(), 1);
    EXPECT_EQ(Records()[0].primitive->primitiveCount, 2u + 4u + 1u);
    EXPECT_EQ(Records()[0].primitive->vertexCount, 4u + 2u + 3u);
}

TEST_F(ScreenRingDrawing, AShapeEndingWithFewerThanThreeVerticesGivesBackItselfAndItsJoin)
{
    Rect(0.0f, 0.0f);
    const int32_t indexAfterRect = renderer->GetScreenRing().nextIndex;
    const Vec3f first(50.0f, 50.0f, 0.1f);
    ScreenVertex* out = renderer->BeginShape2D(first, 6, false, 5, 0);
    ASSERT_NE(out, nullptr);
    // Begin counts the whole reservation at once: 2 join vertices and 6 for the shape bring 4 up
    // to 12, so 10 triangles.
    EXPECT_EQ(Records()[0].primitive->primitiveCount, 2u + 4u + 4u);
    // Two vertices cannot form a triangle, so the shape goes, and its join with it. If the join
    // stayed, the next shape would add another and the totals below would exceed 8 and 10.
    renderer->EndShape2D(first, 2);
    EXPECT_EQ(Records()[0].primitive->primitiveCount, 2u);
    EXPECT_EQ(renderer->GetScreenRing().nextIndex, indexAfterRect);
    // The rectangle still joins the next shape.
    Rect(20.0f, 0.0f);
    renderer->CloseImmediateRings();
    EXPECT_EQ(Records()[0].primitive->primitiveCount, 8u);
    EXPECT_EQ(Records()[0].primitive->vertexCount, 10u);
}

TEST_F(ScreenRingDrawing, AShapePartlyWrittenGivesBackTheRest)
{
    const Vec3f first(0.0f, 0.0f, 0.1f);
    ScreenVertex* out = renderer->BeginShape2D(first, 8, false, 5, 0);
    ASSERT_NE(out, nullptr);
    // Eight vertices were reserved and five are kept, so the count drops from 6 triangles to 5 - 2
    // = 3.
    renderer->EndShape2D(Vec3f(3.0f, 3.0f, 0.1f), 5);
    renderer->CloseImmediateRings();
    EXPECT_EQ(Records()[0].primitive->primitiveCount, 3u);
    EXPECT_EQ(Records()[0].primitive->vertexCount, 5u);
    // A line list keeps what it reserved.
    out = renderer->BeginShape2D(first, 6, false, 2, 0);
    ASSERT_NE(out, nullptr);
    // Type 2 takes two vertices a line. The six reserved stay as 3 lines, where the 4 passed here
    // would make 2.
    renderer->EndShape2D(first, 4);
    renderer->CloseImmediateRings();
    EXPECT_EQ(Records()[1].primitive->primitiveCount, 3u);
}

TEST_F(ScreenRingDrawing, ATransparentShapeOfTheCallerBlendsWithoutDepthWrite)
{
    const Vec3f first(0.0f, 0.0f, 0.1f);
    ASSERT_NE(renderer->BeginShape2D(first, 4, true, 5, 0), nullptr);
    renderer->EndShape2D(first, 4);
    EXPECT_EQ(Records()[0].renderStateMask, 0x1D);
    renderer->SetMaterial(&MakeMaterial("Type22", 22));
    ASSERT_NE(renderer->BeginShape2D(first, 4, true, 5, 0), nullptr);
    renderer->EndShape2D(first, 4);
    EXPECT_EQ(Records()[1].renderStateMask, 0x1F);
}

TEST_F(ScreenRingDrawing, AShapeLargerThanABufferIsRefusedAndAFullBufferOpensTheNext)
{
    // The extra points keep the first call inside the vector: a strip of kVerticesPerBuffer
    // triangles has two vertices more than that.
    std::vector<Vec2f> points(ScreenRing::kVerticesPerBuffer + 10, Vec2f(1.0f, 1.0f));
    renderer->DrawStrip2D(points.data(), ScreenRing::kVerticesPerBuffer, kWhite, 0.1f);
    EXPECT_EQ(Records().Count(), 0);
    // 32,764 vertices and 2 spare slots leave 2: too few for a rectangle's 6.
    renderer->DrawStrip2D(points.data(), ScreenRing::kVerticesPerBuffer - 6, kWhite, 0.1f);
    Rect(0.0f, 0.0f);
    EXPECT_EQ(renderer->GetScreenRing().openBuffer, 1);
    ASSERT_EQ(Records().Count(), 2);
    EXPECT_NE(Records()[0].primitive->vertexBuffer, Records()[1].primitive->vertexBuffer);
}

TEST_F(ScreenRingDrawing, ProjectedLinesAndCrossesLandOnTheViewport)
{
    renderer->GetViewport(0).SetRect(0, 0, 200, 100);
    Mat4x4 projection = Mat4x4::Identity();
    projection.m[0][0] = 2.0f;
    projection.m[1][1] = 4.0f;
    // With m[3][3] at 0 this makes w equal to the depth, so the divide pulls distant points
    // towards the viewport's centre.
    projection.m[2][3] = 1.0f;
    projection.m[3][3] = 0.0f;
    renderer->SetProjection(projection);
    // x = 2 * 1 / 2 * 100 + 100 = 200, y = 50 - 4 * 0.5 / 2 * 50 = 0.
    renderer->DrawLine3D(Vec3f(1.0f, 0.5f, 2.0f), Vec3f(0.0f, 0.0f, 4.0f), kWhite, true, 0);
    renderer->DrawPoint3D(Vec3f(0.0f, 0.0f, 1.0f), kWhite, 3.0f, false);
    // z = -1 is behind the viewer. The point is dropped, and so is the whole line after it,
    // although its other end lies in front. Neither leaves a record or a vertex.
    renderer->DrawPoint3D(Vec3f(0.0f, 0.0f, -1.0f), kWhite, 3.0f, false);
    renderer->DrawLine3D(Vec3f(0.0f, 0.0f, -1.0f), Vec3f(0.0f, 0.0f, 4.0f), kWhite, true, 0);
    renderer->CloseImmediateRings();
    ASSERT_EQ(Records().Count(), 2);
    EXPECT_EQ(Records()[0].renderStateMask, 0x0F);
    EXPECT_EQ(Records()[1].renderStateMask, 0x0C);
    const std::vector<ScreenVertex> line = ScreenVertices(*Records()[0].primitive);
    ASSERT_EQ(line.size(), 2u);
    EXPECT_FLOAT_EQ(line[0].x, 200.0f);
    EXPECT_FLOAT_EQ(line[0].y, 0.0f);
    // The depth is not divided by w, as 2 / 2 would give 1.
    EXPECT_FLOAT_EQ(line[0].z, 2.0f);
    EXPECT_FLOAT_EQ(line[1].x, 100.0f);
    EXPECT_FLOAT_EQ(line[1].y, 50.0f);
    const std::vector<ScreenVertex> cross = ScreenVertices(*Records()[1].primitive);
    ASSERT_EQ(cross.size(), 4u);
    EXPECT_EQ(Records()[1].primitive->primitiveCount, 2u);
    EXPECT_FLOAT_EQ(cross[0].x, 97.0f);
    EXPECT_FLOAT_EQ(cross[1].x, 103.0f);
    EXPECT_FLOAT_EQ(cross[2].y, 47.0f);
    EXPECT_FLOAT_EQ(cross[3].y, 53.0f);
}

TEST_F(ScreenRingDrawing, EachFrameRecordsIntoTheOtherBankAndClosingBetweenViewportsKeepsVertices)
{
    const uint8_t bank = renderer->GetScreenRing().bank;
    Rect(0.0f, 0.0f);
    renderer->SetCurrentViewport(5);
    Rect(0.0f, 0.0f);
    const auto& list5 = renderer->GetRecordList(5, renderer->GetBankIndex());
    ASSERT_EQ(list5.Count(), 1);
    // The second viewport's rectangle starts at vertex 0 of another buffer, so it cannot overwrite
    // the vertices that the first viewport's record still refers to.
    EXPECT_EQ(list5[0].primitive->vertexStart, 0u);
    EXPECT_NE(list5[0].primitive->vertexBuffer, Records()[0].primitive->vertexBuffer);
    renderer->EndRender(0.02f);
    renderer->BeginRender();
    EXPECT_NE(renderer->GetScreenRing().bank, bank);
}

TEST_F(ScreenRingDrawing, TwoDimensionalPrimitivesAreWrittenIntoTheRingAndColouredStripsRaiseTheirDepth)
{
    const Vertex2D first{0.0f, 0.0f, 0.1f, 0xFFFFFFFFu, 0.0f, 0.0f};
    Vertex2D* out = renderer->BeginPrimitive2D(first, 4, false, 5, 0);
    ASSERT_NE(out, nullptr);
    out[0] = first;
    out[1] = Vertex2D{4.0f, 0.0f, 0.1f, 0xFFFFFFFFu, 1.0f, 0.0f};
    out[2] = Vertex2D{0.0f, 4.0f, 0.1f, 0xFFFFFFFFu, 0.0f, 1.0f};
    out[3] = Vertex2D{4.0f, 4.0f, 0.1f, 0xFFFFFFFFu, 1.0f, 1.0f};
    renderer->EndPrimitive2D(out, 4);
    const Vec2f strip[3] = {{5.0f, 5.0f}, {6.0f, 5.0f}, {5.0f, 6.0f}};
    renderer->DrawColoredStrip2D(strip, 1, kWhite, 0.0f);
    renderer->CloseImmediateRings();
    ASSERT_EQ(Records().Count(), 1);
    const PrimitiveRecord& ring = *Records()[0].primitive;
    ASSERT_EQ(ring.vertexCount, 4u + 2u + 3u);
    const std::vector<ScreenVertex> v = ScreenVertices(ring);
    EXPECT_FLOAT_EQ(v[3].u, 1.0f);
    // Index 6 is the coloured strip's first vertex, after the primitive's 4 and the join's 2. It
    // was passed a depth of 0, so the raise shows.
    EXPECT_FLOAT_EQ(v[6].z, Renderer_Z::kMinStripDepth);
}
