#pragma once

#include "engine/anim/Rtc_Z.h"

#include <string>
#include <string_view>

/// A cut-scene described as text, one keyword line each ("//" starts a comment). Names stand
/// for the name keys the payload stores ("-" for none); keys of a track come in increasing time;
/// key lines apply to the last track started:
///
///     rtc NAME                                the cut-scene's name
///     duration SECONDS
///     entry NODE ID [PARENTINDEX [PARENTNAME]] a copy of a node of the big file (parent -1: root)
///     mapentry MAPNAME ID                     an object of the loaded map, found by name
///     attach ENTRY OBJECT [ANIMATION [MAPOBJECT [NODEREF]]]
///     object ENTRY [KEY]                      starts an object track
///     position T x y z | scale T s | rotation T x y z w
///     event T CODE [A B C D]                  an event of the object track (see AnimEventText.h)
///     camera ENTRY CAMERAKEY [TARGETID]       starts a camera track; a target id is appended
///     roll T v | fov T v | far T v | near T v
///     light ENTRY [KEY]                       starts a light track
///     colour T r g b | parameter T v | radius T v
///     global T CODE [A B C D]                 an event of the whole cut-scene
///     table1 NAME | table2 NAME               an entry of a reference table
struct RtcText {
    std::string name;
    Rtc_Z::Payload payload;

    /// False with error naming the line; out is then left as it was.
    static bool Parse(std::string_view text, RtcText& out, std::string& error);
};
