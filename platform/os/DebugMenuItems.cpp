/*
 * Fills the debug menu with items that read and change the global state directly. Each helper
 * turns one kind of setting into a menu check made of two callbacks, one that changes the setting
 * and one that tells whether to mark the item. The page builders call the helpers between matching
 * OpenSubMenu and CloseSubMenu calls, and BuildDebugMenu puts the pages in order. The callbacks
 * look up the renderer and the console when they run, so the menu can be built before those exist,
 * and an item without its target does nothing.
 */
#include "platform/os/DebugMenuItems.h"

#include "engine/kernel/Console_Z.h"
#include "engine/kernel/DebugMenuTree.h"
#include "engine/kernel/Globals.h"
#include "engine/render/Renderer_Z.h"

#include <cstdint>
#include <cstdio>
#include <functional>

namespace {

// The first command of the camera-user items; 40148 to 40151 pick viewports 0 to 3.
constexpr int32_t kFirstCameraUserCommand = 40148;
// Sent for camera-user commands outside the four viewport ones.
constexpr int32_t kAllCameraUsers = 255;

// One row of the flag tables: the command number, the label and the bits it toggles.
struct MenuFlag {
    int32_t command;
    const char* name;
    // Bits of the first debug word in AddDisplayFlag, or of the word that the caller names when
    // the row goes to AddWordFlag.
    uint32_t mask;
    // Bits of the second debug word, used by AddDisplayFlag alone.
    uint32_t secondMask;
};

void AddDisplayFlag(DebugMenuTree& menu, const MenuFlag& flag)
{
    // The masks are copied because the callbacks outlive the flag, which is a temporary of the
    // caller's loop.
    const uint32_t mask = flag.mask;
    const uint32_t second = flag.secondMask;
    menu.AddCheck(
        flag.name, flag.command,
        [mask, second] {
            // A mask of 0 leaves its word as it is, so one callback serves rows for either word.
            gData.debugFlags[0] ^= mask;
            gData.debugFlags[1] ^= second;
        },
        [mask, second] { return (gData.debugFlags[0] & mask) != 0 || (gData.debugFlags[1] & second) != 0; });
}

// Keeps the pointer itself, so word must outlive the menu; the callers pass fields of gData.
void AddWordFlag(DebugMenuTree& menu, int32_t command, const char* name, uint32_t* word, uint32_t mask)
{
    menu.AddCheck(name, command, [word, mask] { *word ^= mask; }, [word, mask] { return (*word & mask) != 0; });
}

// Toggles bits in the renderer's debug word; with no renderer the item is unmarked.
void AddRendererDebugFlag(DebugMenuTree& menu, int32_t command, const char* name, uint32_t mask)
{
    menu.AddCheck(
        name, command,
        [mask] {
            if (gData.renderer != nullptr)
                gData.renderer->debugWord ^= mask;
        },
        [mask] { return gData.renderer != nullptr && (gData.renderer->debugWord & mask) != 0; });
}

// Flips the bits in every viewport, each from its own state, while the mark follows viewport 0.
void AddViewportEffect(DebugMenuTree& menu, int32_t command, const char* name, uint32_t mask)
{
    menu.AddCheck(
        name, command,
        [mask] {
            if (gData.renderer != nullptr)
                for (int32_t v = 0; v < Renderer_Z::kViewportCount; ++v)
                    gData.renderer->GetViewport(v).flags ^= mask;
        },
        [mask] { return gData.renderer != nullptr && (gData.renderer->GetViewport(0).flags & mask) != 0; });
}

// The items of this kind exclude each other: they compare one shared value with their own type, so
// picking one unmarks the previous one.
void AddLightingType(DebugMenuTree& menu, int32_t command, const char* name, uint8_t type)
{
    menu.AddCheck(
        name, command,
        [type] {
            if (gData.renderer != nullptr)
                gData.renderer->lightingType = type;
        },
        [type] { return gData.renderer != nullptr && gData.renderer->lightingType == type; });
}

// Works as a choice of one, like the lighting types: the mode is stored, not toggled, and picking
// the marked item again changes nothing.
void AddTextureFilter(DebugMenuTree& menu, int32_t command, const char* name, int32_t mode)
{
    menu.AddCheck(
        name, command,
        [mode] {
            if (gData.renderer != nullptr)
                gData.renderer->textureFiltering = mode;
        },
        [mode] { return gData.renderer != nullptr && gData.renderer->textureFiltering == mode; });
}

// Runs "SwitchCameraUser n": the viewport of the command, or every user for the reset items,
// which show no mark.
void AddCameraUser(DebugMenuTree& menu, int32_t command, const char* name, CameraUserQuery cameraUserOn)
{
    const bool viewportItem = command >= kFirstCameraUserCommand && command < kFirstCameraUserCommand + 4;
    // Command 40150 gives slot 2 and runs "SwitchCameraUser 2"; command 40153 is past the viewport
    // range and runs "SwitchCameraUser 255".
    const int32_t slot = viewportItem ? command - kFirstCameraUserCommand : kAllCameraUsers;
    // Stays empty for a reset item or when no query was given, and the item then has no mark.
    std::function<bool()> checked;
    if (viewportItem && cameraUserOn != nullptr)
        checked = [cameraUserOn, slot] { return cameraUserOn(slot); };
    menu.AddCheck(name, command, [slot] {
        if (gData.console == nullptr)
            return;
        // The longest line, with 255, takes 20 characters and a terminator.
        char line[32];
        std::snprintf(line, sizeof line, "SwitchCameraUser %d", static_cast<int>(slot));
        gData.console->ExecLine(line);
    }, checked);
}

void BuildDebugPage(DebugMenuTree& menu)
{
    menu.OpenSubMenu("Debug");
    menu.OpenSubMenu("Display");
    // The display rows all use the first debug word, so their second mask is 0.
    for (const MenuFlag& flag : {MenuFlag{40000, "Wireframe", 0x2, 0}, MenuFlag{40002, "No Texture", 0x800000, 0},
                                 MenuFlag{40003, "1x1 Texture", 0x2000000, 0},
                                 MenuFlag{40004, "1 Triangle", 0x4000000, 0}})
        AddDisplayFlag(menu, flag);
    // Opened while "Display" is still open, which nests it there; the two closes below end first
    // this menu, then "Display".
    menu.OpenSubMenu("Texture Filtering");
    AddTextureFilter(menu, 40006, "Bilinear", 0);
    AddTextureFilter(menu, 40007, "Trilinear", 1);
    AddTextureFilter(menu, 40008, "Anisotropic", 2);
    menu.CloseSubMenu();
    menu.CloseSubMenu();
    menu.OpenSubMenu("Scene");
    // "StreamPopping" and "StreamReset" live in the second debug word, so their first mask is 0.
    for (const MenuFlag& flag :
         {MenuFlag{40010, "No Omni", 0x1000000, 0}, MenuFlag{40023, "Occluder On", 0x4000, 0},
          MenuFlag{40033, "Stream", 0x40000000, 0}, MenuFlag{40034, "StreamPopping", 0, 0x2},
          MenuFlag{40035, "StreamLocked", 0x80000000, 0}, MenuFlag{40036, "StreamReset", 0, 0x1}})
        AddDisplayFlag(menu, flag);
    menu.CloseSubMenu();
    for (const MenuFlag& flag :
         {MenuFlag{40060, "Pos Perso", 0x8, 0}, MenuFlag{40061, "Time Stamp Profiler", 0x20000, 0},
          MenuFlag{40062, "Display Fps", 0x10, 0}, MenuFlag{40063, "Disable Music", 0x100, 0},
          MenuFlag{40064, "Disable Movie", 0x200, 0}, MenuFlag{40065, "Disable Assert", 0x80, 0},
          MenuFlag{40066, "Ingame Console", 0x800, 0}, MenuFlag{40067, "Debug Sound", 0x20000000, 0},
          MenuFlag{40068, "Stack Trace", 0x200000, 0}, MenuFlag{40069, "Memory Infos", 0x400000, 0},
          MenuFlag{40070, "Texture Infos", 0x8000000, 0}})
        AddDisplayFlag(menu, flag);
    menu.CloseSubMenu();
}

void BuildMaterialPage(DebugMenuTree& menu)
{
    static const char* const kLightingNames[] = {
        "slit 0=Pixel+Radiosity", "slit 1=Pixel", "slit 2=Vertex+Radiosity", "slit 3=Vertex",
        "slit 4=Pixel+Radiosity+Shadow", "slit 5=Pixel+Shadow", "slit 6=Pixel+Scat", "slit 7=Pixel+Scat+Shadow"};
    menu.OpenSubMenu("Material");
    menu.OpenSubMenu("Lighting type");
    // The index is both the lighting type and the offset of the command: "slit 5" is type 5 under
    // command 40018. The order of the names therefore has to follow the type values.
    for (int32_t i = 0; i < 8; ++i)
        AddLightingType(menu, 40013 + i, kLightingNames[i], static_cast<uint8_t>(i));
    menu.CloseSubMenu();
    menu.OpenSubMenu("Stages Enabled");
    // The rows set the order on screen, and each carries its own command, so the numbers need not
    // rise.
    for (const MenuFlag& flag :
         {MenuFlag{40072, "Diffuse", 0x1, 0}, MenuFlag{40073, "Envmap", 0x2, 0}, MenuFlag{40074, "Occlusion", 0x4, 0},
          MenuFlag{40075, "Dirt", 0x40, 0}, MenuFlag{40077, "Normal Map", 0x8, 0},
          MenuFlag{40076, "NormalLoc Map", 0x20, 0}, MenuFlag{40078, "AddNormalLoc Map", 0x80, 0},
          MenuFlag{40080, "Specular Map", 0x10, 0}, MenuFlag{40079, "EnvmapCube", 0x100, 0}})
        AddWordFlag(menu, flag.command, flag.name, &gData.popupMasks[0], flag.mask);
    menu.CloseSubMenu();
    menu.OpenSubMenu("Stages Hide");
    // A stage has the same bit here as under "Stages Enabled", but in the second popup word, so
    // enabling and hiding are independent. "Diffuse" has no row here.
    for (const MenuFlag& flag :
         {MenuFlag{40081, "Envmap", 0x2, 0}, MenuFlag{40082, "Occlusion", 0x4, 0}, MenuFlag{40083, "Dirt", 0x40, 0},
          MenuFlag{40085, "Normal Map", 0x8, 0}, MenuFlag{40084, "NormalLoc Map", 0x20, 0},
          MenuFlag{40086, "AddNormalLoc Map", 0x80, 0}, MenuFlag{40088, "Specular Map", 0x10, 0},
          MenuFlag{40087, "EnvmapCube", 0x100, 0}})
        AddWordFlag(menu, flag.command, flag.name, &gData.popupMasks[1], flag.mask);
    menu.CloseSubMenu();
    menu.CloseSubMenu();
}

void BuildRendererEffectsPage(DebugMenuTree& menu)
{
    menu.OpenSubMenu("Renderer Effects");
    AddViewportEffect(menu, 40133, "Bloom", 0x800);
    AddViewportEffect(menu, 40134, "Depth of Field", 0x10);
    AddViewportEffect(menu, 40135, "Screen Distortion", 0x400);
    AddViewportEffect(menu, 40136, "Radial Motion Blur", 0x8000);
    AddRendererDebugFlag(menu, 40140, "VSync Enable", 0x2);
    // This bit is in the global build flags, so the item works without a renderer, unlike its
    // neighbours.
    AddWordFlag(menu, 40141, "2 Frames", &gData.buildFlags, 0x8000);
    AddViewportEffect(menu, 40137, "Black and White", 0x1000);
    AddViewportEffect(menu, 40138, "AntiAliasing", 0x800000);
    AddViewportEffect(menu, 40139, "SS Ambient Occlusion", 0x1000000);
    static const char* const kDebugNames[] = {"Debug Buffers", "Debug Cubemap",     "Debug HDR",
                                              "Debug Shadowmaps", "Debug Z prepass", "Debug Light buffer"};
    // Runs parallel to kDebugNames and is not in rising order: index 3, "Debug Shadowmaps", has
    // mask 0x200 and command 40145. A new entry has to go into both arrays and the loop count.
    static const uint32_t kDebugMasks[] = {0x10, 0x20, 0x40, 0x200, 0x80, 0x100};
    for (int32_t i = 0; i < 6; ++i)
        AddRendererDebugFlag(menu, 40142 + i, kDebugNames[i], kDebugMasks[i]);
    menu.CloseSubMenu();
}

} // namespace

// Adds to the menu in the order of the calls. cameraUserOn may be null; the viewport items then
// show no mark.
void BuildDebugMenu(DebugMenuTree& menu, CameraUserQuery cameraUserOn)
{
    static const char* const kViewportNames[] = {"Viewport 1", "Viewport 2", "Viewport 3", "Viewport 4"};
    BuildDebugPage(menu);
    menu.AddSeparator();
    BuildMaterialPage(menu);
    BuildRendererEffectsPage(menu);
    menu.AddSeparator();
    menu.OpenSubMenu("Camera User");
    for (int32_t i = 0; i < 4; ++i)
        AddCameraUser(menu, 40148 + i, kViewportNames[i], cameraUserOn);
    menu.CloseSubMenu();
    menu.OpenSubMenu("Reset Game");
    // Commands 40152 to 40155 lie past the viewport range, so these four items all send 255 and
    // ignore cameraUserOn.
    for (int32_t i = 0; i < 4; ++i)
        AddCameraUser(menu, 40152 + i, kViewportNames[i], cameraUserOn);
    menu.CloseSubMenu();
    menu.AddCheck("Update Res", 40173, [] {
        // The request is raised only from 0, so picking the item again does not disturb one that
        // is already under way.
        if (gData.resourceRefreshRequest == 0)
            gData.resourceRefreshRequest = 1;
    }, {});
}
