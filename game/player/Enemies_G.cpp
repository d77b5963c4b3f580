/*
 * Turns an enemy's keyword texts into its settings, idle command and reaction command, and throws
 * projectiles at the player. For a spawned enemy, PrepareSpawnedEnemy restores the defaults,
 * empties the mover's queue and calls ReadAllParams, which feeds each text line by line to
 * ReadParamLine and then queues the idle command. The defaults have to come first, because a
 * keyword changes only the fields it names. Throwing is driven separately by message 212, which
 * BehaviorProjectile consumes before calling LaunchProjectile. Much of the code works through the
 * mover and does nothing when there is none.
 */
#include "game/player/Enemies_G.h"

#include "engine/io/LineReader.h"
#include "engine/kernel/AsciiText.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/maths/Mat4x4.h"
#include "engine/play/GameWorld.h"
#include "engine/play/Game_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/UserDefine_Z.h"
#include "game/agents/AgentParam.h"
#include "game/agents/EnemyDummyGen.h"
#include "game/items/ItemAgents.h"
#include "game/items/ItemMgr_G.h"
#include "game/items/ItemMovers.h"
#include "game/player/BallisticLaunch.h"
#include "game/player/CommandStatesMachine_G.h"
#include "game/vehicles/VehicleServices.h"

#include <charconv>
#include <climits>
#include <cstring>

namespace {

/// Command kinds of the enemies' keywords (the command machine's state indices).
constexpr int32_t kGoRound = 9;
constexpr int32_t kGoLine = 10;
constexpr int32_t kGoSquare = 11;
constexpr int32_t kDontMove = 12;
constexpr int32_t kDoNothing = 13;
constexpr int32_t kStayAttack = 14;
constexpr int32_t kChase = 15;
constexpr float kIdleRadius = 0.2f;
constexpr float kReactionRadius = 0.1f;
constexpr float kSeeByVolumeDistance = 1000.0f;
constexpr float kDefaultAttackDistance = 0.5f;
constexpr uint16_t kBehaviorBit4 = 0x10;
constexpr float kTargetRise = 0.2f;
constexpr float kNearThrowDistance = 0.5f;
constexpr float kFarThrowSpeed = 5.0f;
constexpr float kNearThrowSpeed = 3.0f;
constexpr float kSpinFactor = -24.0f;

/// A value word read as the standard library's atof reads it: its longest leading number, 0
/// when it starts with none.
float WordFloat(const char* word)
{
    const char* end = word + std::strlen(word);
    // Stays 0 when the word holds no number, since from_chars leaves its output untouched on
    // failure.
    float value = 0.0f;
    std::from_chars(word, end, value);
    return value;
}

/// A value word read as atoi reads it: "4.9" is 4.
float WordInteger(const char* word)
{
    const char* end = word + std::strlen(word);
    int32_t value = 0;
    // from_chars accepts a minus sign but not a plus, so a leading plus is stepped over: "+4"
    // reads as 4. A number too large for 32 bits leaves the 0.
    std::from_chars(word[0] == '+' ? word + 1 : word, end, value);
    return static_cast<float>(value);
}

CreatureCommand MakeCommand(int32_t kind, float speed, float radius, float size)
{
    CreatureCommand command;
    command.kind = kind;
    command.speed = speed;
    command.radius = radius;
    command.size = size;
    return command;
}

} // namespace

Enemies_G::Enemies_G()
{
    // Kind bit 0x100 marks an enemy.
    kindFlags |= AgentKindFlags::Enemy;
    // Kind -1 stands for no command; StartIdleCommand tests for it before touching the queue.
    idleCommand.kind = -1;
    reactionCommand.kind = -1;
}

Enemies_G::~Enemies_G()
{
    CreatureList::Remove(*this);
}

void Enemies_G::ClearBehaviorBit4()
{
    // Clears the one bit in place and keeps the instance's other flags. Init and Reset call this
    // after the base class's step, so a bit 4 set during that step is cleared too.
    for (BehaviorInstance* instance = GetBehaviors(); instance != nullptr; instance = instance->next)
        instance->flags &= static_cast<uint16_t>(~kBehaviorBit4);
}

void Enemies_G::Init()
{
    Creatures_G::Init();
    ClearBehaviorBit4();
    if (CreaturesMove_G* mover = Mover())
        mover->CacheAgentAndNode();
    ResetParams();
}

bool Enemies_G::Mark()
{
    Creatures_G::Mark();
    return true;
}

void Enemies_G::Reset()
{
    Creatures_G::Reset();
    ClearBehaviorBit4();
    ApplyBehaviorSets(0);
    ResetParams();
}

void Enemies_G::RemoveFromWorld()
{
    CreatureList::Remove(*this);
    Creatures_G::RemoveFromWorld();
}

void Enemies_G::ResetParams()
{
    ApplyBehaviorSets(0);
    idleCommand = CreatureCommand();
    idleCommand.kind = -1;
    reactionCommand = CreatureCommand();
    reactionCommand.kind = -1;
    seeByVolume = seeByVolumeObject = seeFront = 0;
    runAnimSpeed = walkAnimSpeed = 1.0f;
    speed = 1.4f;
    seeDistance = 3.0f;
    height = 0.2f;
    punchImpact = 0.5f;
    // The near and bounce distances need no default here: ReadParamLine writes each of them
    // whenever it sets its flag.
    chargeAttack = nearAttack = bounceAttack = 0;
    slideDistance = 1.3f;
    SetGravity(kDefaultGravity);
}

void Enemies_G::UpdateGravity()
{
    const CreaturesMove_G* mover = Mover();
    // Worked out afresh from the request word at each call, so gravity returns at the first call
    // that finds the bit clear. Without a mover the normal 9.81 applies.
    SetGravity(mover != nullptr && (mover->frameFlags & kRequestNoGravity) != 0 ? 0.0f : kDefaultGravity);
}

void Enemies_G::ReadParamLine(std::string_view line)
{
    ParamLine words;
    SplitParamLine(line, words);
    const char* keyword = words.words[0];
    const char* a = words.words[1];
    const char* b = words.words[2];
    // An empty word counts as a missing value. Some keywords then take a default, others leave
    // their field as it was.
    const bool hasA = a[0] != 0;
    const bool hasB = b[0] != 0;
    const auto is = [keyword](const char* name) { return EqualsIgnoringCase(keyword, name); };
    const auto idle = [&](int32_t kind) {
        // The first value is the size and the second the speed: "ROUND 3 1.5" gives size 3 and
        // speed 1.5, a bare "ROUND" size 2 and speed 1.
        idleCommand = MakeCommand(kind, hasB ? WordFloat(b) : 1.0f, kIdleRadius, hasA ? WordFloat(a) : 2.0f);
    };
    if (is("DONTMOVE")) {
        idleCommand = MakeCommand(kDontMove, 0.0f, kIdleRadius, 0.0f);
    } else if (is("DONOTHING")) {
        idleCommand = MakeCommand(kDoNothing, 0.0f, kIdleRadius, 0.0f);
    } else if (is("ROUND")) {
        idle(kGoRound);
    } else if (is("LINE")) {
        idle(kGoLine);
    } else if (is("SQUARE")) {
        idle(kGoSquare);
    } else if (is("STAY_ATTACK")) {
        reactionCommand = MakeCommand(kStayAttack, 0.0f, kReactionRadius, 0.0f);
    } else if (is("CHASE")) {
        // Unlike the idle keywords, the first value here is the speed.
        reactionCommand = MakeCommand(kChase, hasA ? WordFloat(a) : 1.0f, kReactionRadius, 0.0f);
    } else if (is("SEE_DIST")) {
        if (hasA)
            seeDistance = WordInteger(a);
        // Line order matters: SEE_DIST after SEE_VOL switches back from seeing by volume, while
        // SEE_VOL after SEE_DIST replaces the distance with 1000. The flags are cleared even when
        // no value is given.
        seeByVolume = seeByVolumeObject = 0;
    } else if (is("SEE_VOL")) {
        seeByVolume = 1;
        seeDistance = kSeeByVolumeDistance;
    } else if (is("SEE_VOL_OBJECT")) {
        seeByVolumeObject = 1;
        seeDistance = kSeeByVolumeDistance;
    } else if (is("SEE_FRONT")) {
        seeFront = 1;
    } else if (is("SPEED")) {
        if (hasA)
            speed = WordFloat(a);
    } else if (is("HEIGHT")) {
        if (hasA)
            height = WordFloat(a);
    } else if (is("RUN_ANIM_SPEED")) {
        if (hasA)
            runAnimSpeed = WordFloat(a);
    } else if (is("WALK_ANIM_SPEED")) {
        if (hasA)
            walkAnimSpeed = WordFloat(a);
    } else if (is("SETMOVEREF")) {
        // The reference stays unchanged unless there is a name, a Game_Z world to look it up in
        // and a mover to hold it.
        const auto* game = dynamic_cast<const Game_Z*>(GetWorld().Get());
        if (hasA && game != nullptr)
            if (CreaturesMove_G* mover = Mover())
                mover->moveReference = GameWorld::FindObjectByKey(game->GetWorld(), NameKeyOf(a));
    } else if (is("PUNCH_IMPACT")) {
        if (hasA)
            punchImpact = WordFloat(a);
    } else if (is("NO_PUNCH_IMPACT")) {
        // Shares its field with PUNCH_IMPACT, so the later of the two lines wins.
        punchImpact = -1.0f;
    } else if (is("CHARGE_ATTACK")) {
        chargeAttack = 1;
    } else if (is("SLIDE_DIST")) {
        if (hasA)
            slideDistance = WordFloat(a);
    } else if (is("BOUNCE_ATTACK")) {
        bounceAttack = 1;
        bounceDistance = hasA ? WordFloat(a) : kDefaultAttackDistance;
    } else if (is("NEAR_ATTACK")) {
        nearAttack = 1;
        nearAttackDistance = hasA ? WordFloat(a) : kDefaultAttackDistance;
    }
}

void Enemies_G::ReadParams(std::string_view text)
{
    // The line reader counts in 32-bit integers, so a longer text is refused whole before its size
    // is narrowed.
    if (Mover() == nullptr || text.size() > static_cast<size_t>(INT32_MAX))
        return;
    // The line reader skips the carriage returns and blanks that the stored texts put between lines.
    LineReader reader{text.data(), static_cast<int32_t>(text.size()), 0};
    int32_t length = 0;
    while (const char* line = ReadLine(reader, length))
        ReadParamLine(std::string_view(line, static_cast<size_t>(length)));
}

void Enemies_G::ReadParams(UserDefine_Z& text)
{
    ReadParams(std::string_view(text.GetText().bytes));
}

void Enemies_G::StartIdleCommand()
{
    CreaturesMove_G* mover = Mover();
    if (mover == nullptr || idleCommand.kind == -1)
        return;
    // Emptying comes first so that the idle command is the only one queued. An enemy without an
    // idle command returns above with its queue untouched.
    mover->ResetCommands();
    mover->commands.Add(idleCommand);
}

void Enemies_G::ReadAllParams()
{
    CreaturesMove_G* mover = Mover();
    if (mover == nullptr)
        return;
    // An enemy without SETMOVEREF has no centre to circle.
    mover->moveReference = Handle_Z();
    const Node_Z* node = NodePtr();
    if (node == nullptr)
        return;
    // The node is a copy of a library node of the same name: that node's text comes first, so
    // that the node's own lines win.
    const auto* library = dynamic_cast<const Node_Z*>(GameWorld::FindLibraryObject(node->GetNameKey()).Get());
    // The second test keeps a node that is itself the library object from having its text read
    // twice.
    if (library != nullptr && library != node) {
        if (UserDefine_Z* text = OwnParamText(*library))
            ReadParams(*text);
    }
    // With "SPEED 2" in the library text and "SPEED 3" here, the speed ends at 3; a keyword found
    // only in the library text keeps its effect.
    if (UserDefine_Z* text = OwnParamText(*node))
        ReadParams(*text);
    // Has to follow both texts, since either may replace the idle command.
    StartIdleCommand();
}

int32_t Enemies_G::ProjectileEntry(ABC_Agent& self, BehaviorCode code, BehaviorInstance* instance)
{
    // The unchecked cast relies on this entry being registered only for Enemies_G agents, as
    // DeclareBehaviors does with its prototype.
    return static_cast<Enemies_G&>(self).BehaviorProjectile(code, instance);
}

void Enemies_G::DeclareBehaviors(ABC_Agent& prototype)
{
    RegisterMsgReactions(prototype, kProjectileBehavior);
}

int32_t Enemies_G::BehaviorProjectile(BehaviorCode code, BehaviorInstance* instance)
{
    switch (code) {
    case BehaviorCode::DeclareKeys:
        // Reacts to message 212; only the charge state starts it.
        DeclareKey(*instance, kMsgThrow, 0);
        return 1;
    case BehaviorCode::CanStart:
        return 1;
    case BehaviorCode::StateTest0:
        return GetMsg(kMsgThrow) ? 1 : 0;
    case BehaviorCode::StateAction0:
        // StateTest0 only looks at the message, so it is removed here; left in place, it would
        // pass the test again and cause another throw. It is used up even when LaunchProjectile
        // throws nothing.
        RemoveMessage(kMsgThrow);
        LaunchProjectile();
        return 1;
    default:
        return AnswerCommonCode(kProjectileBehavior, code, instance);
    }
}

bool Enemies_G::LaunchProjectile()
{
    const Node_Z* model = NodePtr();
    const auto* game = dynamic_cast<const Game_Z*>(GetWorld().Get());
    const auto* player = game != nullptr ? dynamic_cast<const Agent_Z*>(game->GetPlayer(0).Get()) : nullptr;
    const auto* playerNode = player != nullptr ? dynamic_cast<const Node_Z*>(player->GetNode().Get()) : nullptr;
    // Without a player in the world there is nothing to throw at, and nothing is spawned.
    if (model == nullptr || playerNode == nullptr)
        return false;
    VehicleServices* services = VehicleServices::Current();
    ItemMgr_G* items = services != nullptr ? services->GetItemManager() : nullptr;
    const Handle_Z spawned = items != nullptr ? items->SpawnNodeUnderObject(NameKeyOf(kProjectileObject)) : Handle_Z();
    Vec3f bone;
    // A model without the bone still throws, from the default offset.
    if (!GetBoneOffset(kLaunchBone, bone))
        bone = Vec3f();
    const Vec3f launch = Mat4x4::TransformPoint(bone, model->GetWorldMatrix());
    // Aims 0.2 above the position of the player's node.
    const Vec3f target = playerNode->GetWorldMatrix().Translation() + Vec3f(0.0f, kTargetRise, 0.0f);
    ProjectileThrow projectile;
    if (!ComputeProjectileThrow(launch, target, projectile))
        return false;
    // A stone waits hidden and asleep until its thrower releases it.
    auto* thrown = dynamic_cast<ThrownMove_G*>(ReleaseForLaunch(spawned));
    // Only an object released with a ThrownMove_G can be aimed. The speed and the count below are
    // updated after this test, so they record completed throws only.
    if (thrown == nullptr)
        return false;
    thrown->AimAtPlayer(launch, projectile.velocity, projectile.spin);
    lastThrowSpeed = projectile.speed;
    ++projectilesThrown;
    return true;
}

bool Enemies_G::ComputeProjectileThrow(const Vec3f& launch, const Vec3f& target, ProjectileThrow& out)
{
    // Height is left out, so the distance that picks the speed is horizontal. From (0, 1, 0) to
    // (3, 0, 4) it is 5, which gives speed 5.
    Vec3f d(target.x - launch.x, 0.0f, target.z - launch.z);
    const float distance = d.Length();
    const float speed = distance < kNearThrowDistance ? kNearThrowSpeed : kFarThrowSpeed;
    // Guards the division below: a target straight above or below has no horizontal direction.
    if (distance <= 0.000001f)
        return false;
    d = d / distance;
    Vec3f velocity;
    if (!ComputeBallisticLaunchVelocity(target, launch, speed, velocity))
        return false;
    // The result is written only once every test has passed, so a failed call leaves it as it was.
    out.speed = speed;
    out.velocity = velocity;
    // The axis is level and at right angles to the throw: direction (0.6, 0, 0.8) gives a spin of
    // (19.2, 0, -14.4), of length 24.
    out.spin = Vec3f::Cross(d, Vec3f(0.0f, 1.0f, 0.0f)) * kSpinFactor;
    return true;
}

namespace {

// The generator's set-up of a spawned enemy: reset, an empty queue, its parameters and idle
// command, then its behaviour machine back through INIT.
void PrepareSpawnedEnemy(Handle_Z spawned)
{
    auto* enemy = dynamic_cast<Enemies_G*>(spawned.Get());
    CreaturesMove_G* mover = enemy != nullptr ? enemy->Mover() : nullptr;
    if (mover == nullptr)
        return;
    enemy->Reset();
    // Needed although StartIdleCommand also empties the queue, because that happens only when the
    // texts set an idle command.
    mover->ResetCommands();
    enemy->ReadAllParams();
    mover->currentCommand = 0;
    mover->ResetCreatureState();
}

} // namespace

void InstallEnemySpawnHook()
{
    EnemyDummyGen::prepareSpawned = &PrepareSpawnedEnemy;
}
