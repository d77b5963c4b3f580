#pragma once

#include "net/ComClient_Z.h"
#include "net/ComMgrClt_Z.h"
#include "net/ComMgrSrv_Z.h"
#include "net/ComServer_Z.h"
#include "net/ComWorldClt_Z.h"
#include "net/ComWorldSrv_Z.h"
#include "net/NetWorkServerClient_Z.h"
#include "tests/support/ComTestObjects.h"
#include "tests/support/MemoryNet.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

/// Endpoint doubles for tests and fuzz targets: a server whose managers let in every login but
/// "refused", whose world holds objects of every codec layout, and which can count what its
/// managers send; a client whose world makes the same objects.
template <class Base>
class AllCodecsWorldOf : public Base {
public:
    std::unique_ptr<ComObj_Z> NewObject(uint8_t type) override
    {
        if (type == AllCodecsObject::kMasked || type == AllCodecsObject::kNumbered)
            return std::make_unique<AllCodecsObject>(type);
        return Base::NewObject(type);
    }
};

class AcceptingMgr : public ComMgrSrv_Z {
public:
    using ComMgrSrv_Z::ComMgrSrv_Z;
    bool AcceptLogin() override
    {
        SetState(GetLoginName() == "refused" ? kRefused : kLoggedIn);
        return true;
    }
    bool Send(uint8_t type, const uint8_t* data, uint32_t size) override
    {
        ++sent[type];
        return ComMgrSrv_Z::Send(type, data, size);
    }
    void SelectUpdates() override
    {
        ComMgrSrv_Z::SelectUpdates();
        if (hidden != 0)
            std::erase_if(interest, [&](const Interest& i) { return i.id == hidden; });
    }
    uint32_t sent[256] = {};
    uint32_t hidden = 0;  ///< an object id kept out of the interest list
};

class AcceptingServer : public ComServer_Z {
public:
    bool acceptLogins = true;
    std::unique_ptr<ComMgrSrv_Z> CreateMgr(ComPipe_Z* pipe) override
    {
        if (!acceptLogins)
            return ComServer_Z::CreateMgr(pipe);
        return std::make_unique<AcceptingMgr>(pipe, GetWorld(), this);
    }
    std::unique_ptr<ComWorld_Z> CreateWorld() override { return std::make_unique<AllCodecsWorldOf<ComWorldSrv_Z>>(); }
    /// The first client's manager, or null.
    AcceptingMgr* FirstClient()
    {
        AcceptingMgr* found = nullptr;
        ForEachClient([&](ComMgrSrv_Z& m) { found = found ? found : dynamic_cast<AcceptingMgr*>(&m); });
        return found;
    }
    /// A server object of the masked layout whose u8 changes with each call, sent at 0.1 s.
    AllCodecsObject* AddObject()
    {
        ComWorld_Z& w = *GetWorld();
        auto* object = static_cast<AllCodecsObject*>(
            w.CreateObject(AllCodecsObject::kMasked, w.NextObjectId(), ComObj_Z::kWrittenHere));
        object->MarkFieldChanged(&object->u8);
        return object;
    }
};

class AllCodecsClient : public ComClient_Z {
public:
    std::unique_ptr<ComWorld_Z> CreateWorld() override { return std::make_unique<AllCodecsWorldOf<ComWorldClt_Z>>(); }
};

class TestHolder : public NetWorkServerClient_Z {
public:
    using NetWorkServerClient_Z::NetWorkServerClient_Z;
    ComServer_Z* CreateServer() override { return new AcceptingServer(); }
    ComClient_Z* CreateClient() override { return new AllCodecsClient(); }
};
