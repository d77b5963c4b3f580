#pragma once

#include "engine/world/WorldRef_Z.h"
#include "tests/engine/play/SpawnFixture.h"
#include "tools/payloads/WorldPayload.h"

#include <string>
#include <vector>

/// A spawn fixture with a world reference REF hung on the node REF_NODE under the world's root,
/// standing for the piece PIECE (children P1 and P2), which is loaded but not in any tree.
class WorldRefFixture : public SpawnFixture {
protected:
    WorldRefFixture()
    {
        classes->RegisterClass("ResourceObject_Z", "WorldRef_Z", &Construct<WorldRef_Z>);
        piece = &MakeTyped("PIECE", nullptr, 0);
        p2 = &MakeTyped("P2", piece, 0);
        p1 = &MakeTyped("P1", piece, 0);
        reference = &LoadReference("REF", Content("PIECE", "SetFrame 2"));
        refNode = &MakeNode("REF_NODE", root);
        refNode->SetObject(reference);
    }

    static WorldRefContent Content(const char* rootName, const char* text)
    {
        WorldRefContent content;
        content.rootKey = NameKeyOf(rootName);
        content.text = text;
        content.recordCount = 2;
        content.values[5] = 77;
        content.pairCount = 1;
        content.name = "Piece of track";
        content.nodeKeys = {NameKeyOf("PIECE"), NameKeyOf("P1"), NameKeyOf("P2")};
        return content;
    }

    static std::vector<uint8_t> Bytes(const WorldRefContent& content)
    {
        std::vector<uint8_t> bytes;
        ByteWriter writer(bytes);
        WriteWorldRefPayload(writer, content);
        return bytes;
    }

    /// A reference named name read from the content and taken through the three passes.
    WorldRef_Z& LoadReference(const char* name, const WorldRefContent& content)
    {
        auto* loaded = Get<WorldRef_Z>(classes->NewNamedObject(NameKeyOf("WorldRef_Z"), NameKeyOf(name)));
        const std::vector<uint8_t> bytes = Bytes(content);
        ByteReader reader(bytes.data(), bytes.size());
        EXPECT_TRUE(loaded->Load(reader));
        EXPECT_EQ(reader.Remaining(), 0u);
        loaded->LinkHandles();
        loaded->PostLink();
        loaded->Finalize();
        return *loaded;
    }

    Node_Z* piece = nullptr;
    Node_Z* p1 = nullptr;
    Node_Z* p2 = nullptr;
    WorldRef_Z* reference = nullptr;
    Node_Z* refNode = nullptr;
};
