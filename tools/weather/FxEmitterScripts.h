#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The texts of fxtool's emitter, trail, ribbon and route sub-commands: one item a line, a keyword, at
// most one word and numbers ("//" starts a comment). Each reader checks every line (keyword,
// count and kind of its values, ranges) and, at the first line it cannot take, leaves its lines as
// they were and answers false with "line N: what" in error.

/// One line read: keyword, its word (empty when none) and its numbers.
struct FxScriptLine {
    std::string keyword;
    std::string word;
    std::vector<float> numbers;
    int32_t lineNumber = 0;
};

/// An emitter configuration: the particle kind and the settings, applied in their order:
///   kind particle|quad|ribbon          layer N      spawnmode N    autostop N   flags N
///   motion N     drawflags N  material N   perspawn N (0 to 100)   handover 0|1
///   maxtime S    maxcount N   opacity CURVE [PARAM]   sizecurve CURVE [PARAM]
///   interval|step|size|life|rotation|rotationspeed|ribbonlength MIN MAX
///   velocity|acceleration|offset X Y Z X Y Z      colour R G B A R G B A
/// Curves are named as in the curve table ("One", "FadeOut", "Grow", ...).
struct FxEmitterConfig {
    std::string kind = "particle";
    std::vector<FxScriptLine> lines;

    bool Read(const std::string& text, std::string& error);
};

/// What happens to the emitter and the local player frame by frame:
///   camera FRAME X Y Z | camera FRAME none     the local player's position from that frame
///   emitter FRAME X Y Z                        SetPosition before that frame's update
///   start FRAME | stop FRAME | pause FRAME     the emitter's operations before that frame
/// Without a camera line there is no local player.
struct FxEmitterPath {
    std::vector<FxScriptLine> lines;

    bool Read(const std::string& text, std::string& error);
};

/// Point additions to a trail or a ribbon, each "update" printing the result:
///   trail:  size S   scale K   offset U   ages 0|1   opacity A   up X Y Z   colour R G B
///           extra X Y   point X Y Z   update
///   ribbon: size S   segment L   head X Y Z   update
struct FxPointScript {
    bool ribbon = false;
    std::vector<FxScriptLine> lines;

    bool Read(const std::string& text, bool forRibbon, std::string& error);
};

/// The polyline of fxtool's route sub-command: "point X Y Z" lines in order, at most 65536.
struct FxRoutePolyline {
    std::vector<FxScriptLine> points;

    bool Read(const std::string& text, std::string& error);
};

/// The script of fxtool's tornado and sand scenes; FRAME is the update before which a line acts,
/// N a tornado (numbered from 0 in the order of their lines), SLOT a storm slot:
///   frames N (1 to 100000)   step DT (above 0, at most 1)   param INDEX VALUE   wind X Y Z
///   camera FRAME X Y Z       the camera path: straight between its points, held after the last
///   tornado FRAME big|small X Y Z    base FRAME N X Y Z (the tornado's base path, as the camera's)
///   fadeout FRAME N          strength FRAME N S          debris FRAME COUNT (0 to 65536)
///   storm FRAME              place FRAME SLOT X Y Z      remove FRAME SLOT
struct FxStormScript {
    std::vector<FxScriptLine> lines;
    int32_t frames = 1;
    float step = 1.0f / 30.0f;

    bool Read(const std::string& text, std::string& error);
};
