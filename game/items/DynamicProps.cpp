#include "game/items/ItemAgents.h"

#include "engine/scene/Node_Z.h"
#include "game/items/PhysicObj_G.h"

namespace {

// Agent flag bits 30 and 31: a spawned prop and its removal once lost.
constexpr uint32_t kSpawnedBits = 0xC0000000u;

template <class T, uint32_t Step>
void RemoveEntry(DynArray_Z<T*, Step>& list, const T* entry)
{
    for (uint32_t i = 0; i < list.GetCount(); ++i)
        if (list[i] == entry) {
            list.RemoveAt(i);
            break;
        }
    if (list.GetCount() == 0)
        list.Free();
}

template <class T, uint32_t Step>
void AddEntry(DynArray_Z<T*, Step>& list, T* entry)
{
    for (T* present : list)
        if (present == entry)
            return;
    list.Add(entry);
}

} // namespace

IT_DYNOBJ_G::IT_DYNOBJ_G()
{
    flags |= AgentFlags::HasSoundBank;
    kindFlags |= AgentKindFlags::DynObject;
}

IT_DYNOBJ_G::~IT_DYNOBJ_G()
{
    LeaveList();
}

void IT_DYNOBJ_G::InitWithMove(const char* moveClass)
{
    IT_DYNBASE_G::Init();
    // Binding the body makes the agent its owner and marks that it has a mover.
    MakeMove(moveClass);
}

void IT_DYNOBJ_G::Init()
{
    InitWithMove("IT_DYNOBJMove_G");
}

void IT_DYNOBJ_G::AddToWorld(Handle_Z worldHandle)
{
    AddEntry(props, this);
    IT_DYNBASE_G::AddToWorld(worldHandle);
    ClearFlags(kSpawnedBits);
    if (const Node_Z* own = dynamic_cast<const Node_Z*>(GetNode().Get())) {
        placedPosition = own->GetWorldMatrix().Translation();
        placedRotation = own->worldRotation;
    }
}

void IT_DYNOBJ_G::RemoveFromWorld()
{
    LeaveList();
    IT_DECORDYNMESH_G::ForgetSpawned(GetHandle());
    IT_DYNBASE_G::RemoveFromWorld();
}

void IT_DYNOBJ_G::LeaveList()
{
    RemoveEntry(props, this);
}

void IT_DYNOBJ_G::PutBack()
{
    Reset();
    PhysicObj_G* body = Body();
    if (body == nullptr)
        return;
    body->Reinit();
    // Where the level placed it: the body has moved the node since.
    if (Node_Z* own = dynamic_cast<Node_Z*>(GetNode().Get())) {
        own->SetRotation(placedPosition, placedRotation);
        own->Update();
        own->LinkSeads(false);
    }
    body->TakeNodePlacement();
    body->OnShapeChanged();
    body->frozen = body->frozenByRequest = body->asleep = 0;
    body->updatesSuspended = 0;
    body->poseTaken = 1;
    body->regroupRequest = 1;
    body->Activate();
}

void ResetAllDynamicProps()
{
    // A reset may not change the list, but the walk copes if one leaves it.
    const DynArray_Z<IT_DYNOBJ_G*, 8>& props = IT_DYNOBJ_G::Props();
    for (uint32_t i = 0; i < props.GetCount(); ++i)
        props[i]->PutBack();
}

void ROLLING_BUSH_G::Init()
{
    ClearFlags(kAsleepFlag | LodAgent_Z::kFlagMakesLodMove);
    IT_DYNOBJ_G::Init();
    SetFlags(kAwakeFlag);
    WakeUp();
}

void ROLLING_BUSH_G::Reset()
{
    IT_DYNOBJ_G::Reset();
    WakeItem();
    if (PhysicObj_G* body = Body())
        body->Reinit();
}
