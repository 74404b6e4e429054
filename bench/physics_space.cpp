// One physics step of the game's battle space against plain Chipmunk stepping the same space.
// The space is taken from the battle as the game builds it (the board edge, the boxes of a
// typical board of row 40, the ball), between volleys (no moving body) and with one ball in
// flight 20 frames after its launch. It is then rebuilt twice from those bodies and shapes:
//  - BM_EngineStep: in a physics scene of the engine, stepped by PhysicsWorld::step (the
//    nodes' places taken, the solver, the contacts' rules and reports, the nodes placed back),
//    with as many bodies kept out of the simulation as the battle holds (balls not shot);
//  - BM_ChipmunkStep: as bare Chipmunk bodies and shapes in a space with the engine's spatial
//    hash, stepped by cpSpaceStep alone.
// Both keep stepping 1/60 s at a time; the ball bounces between the walls and the boxes in
// both, no box breaks (the game's listeners are not there). The ratio of the two is the cost
// of the engine's layer over the library.

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <chipmunk/chipmunk.h>

#include "bench/support/GameBench.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/battle/BattleScene.h"
#include "game/battle/BattleView.h"

namespace {

using namespace engine;

constexpr int kBattleRow = 40;
const Vec2 kAim(260.0f, 1000.0f);
// The engine world's spatial hash (PhysicsWorld.cpp).
constexpr double kHashCellSize = 50.0;
constexpr int kHashCells = 1000;

struct ShapeDump {
    PhysicsShape::Type type;
    PhysicsMaterial material;
    Size size;
    float border;
    Vec2 offset;
};

struct BodyDump {
    bool dynamic;
    bool gravity;
    bool rotation;
    int category, contactTest, collision, group;
    Vec2 position, velocity;
    float mass, moment;
    ShapeDump shape;
};

struct SpaceDump {
    Vec2 gravity;
    std::vector<BodyDump> bodies;
    int moving = 0;
    // The bodies of the scene's nodes kept out of the simulation (balls not shot, boxes switched
    // off): the world still holds them.
    int waiting = 0;
};

int waitingBodiesBelow(const Node* node) {
    int count = 0;
    for (const Node* child : node->getChildren()) {
        const PhysicsBody* body = child->getPhysicsBody();
        if (body && body->getWorld() && !body->isInWorld()) ++count;
        count += waitingBodiesBelow(child);
    }
    return count;
}

SpaceDump dumpWorld(const PhysicsWorld& world) {
    SpaceDump dump{world.getGravity(), {}};
    dump.waiting = waitingBodiesBelow(world.getScene());
    for (PhysicsBody* body : world.getAllBodies()) {
        const PhysicsShape* shape = body->getFirstShape();
        if (!shape || body->getShapes().size() != 1) continue;  // the battle's bodies have one shape
        dump.bodies.push_back({body->isDynamic(),
                               body->isGravityEnabled(),
                               body->isRotationEnabled(),
                               body->getCategoryBitmask(),
                               body->getContactTestBitmask(),
                               body->getCollisionBitmask(),
                               body->getGroup(),
                               body->getPosition(),
                               body->getVelocity(),
                               body->getMass(),
                               body->getMoment(),
                               {shape->getType(), shape->getMaterial(), shape->getSize(),
                                shape->getBorderWidth(), shape->getOffset()}});
        if (body->isDynamic()) ++dump.moving;
    }
    return dump;
}

// The battle's space between volleys (moving = 0) or with one ball in flight (moving = 1).
const SpaceDump& battleSpace(int moving) {
    static std::vector<SpaceDump> dumps = [] {
        std::vector<SpaceDump> out;
        benchsupport::Battle battle;
        battle.layBoard(kBattleRow, benchsupport::typicalBoard(kBattleRow), 1);
        battle.closeDialogs();
        const PhysicsWorld& world = *battle.scene()->getPhysicsWorld();
        out.push_back(dumpWorld(world));
        battle.launchAt(kAim);
        for (int frame = 0; frame < 20 || dumpWorld(world).moving == 0; ++frame) {
            if (frame > 600) throw std::runtime_error("no ball took off");
            benchsupport::Battle::runFrame();
        }
        out.push_back(dumpWorld(world));
        return out;
    }();
    return dumps.at(static_cast<size_t>(moving));
}

PhysicsBody* engineBody(const ShapeDump& s) {
    switch (s.type) {
        case PhysicsShape::Type::Circle:
            return PhysicsBody::createCircle(s.size.width * 0.5f, s.material, s.offset);
        case PhysicsShape::Type::Box:
            return PhysicsBody::createBox(s.size, s.material, s.offset);
        case PhysicsShape::Type::EdgeBox:
            return PhysicsBody::createEdgeBox(s.size, s.material, s.border, s.offset);
    }
    return nullptr;
}

void BM_EngineStep(benchmark::State& state) {
    const SpaceDump& dump = battleSpace(static_cast<int>(state.range(0)));
    Director::destroyInstance();
    Director* director = Director::getInstance();
    Scene* scene = Scene::createWithPhysics();
    director->runWithScene(scene);
    director->mainLoop(benchsupport::FRAME_SECONDS);
    PhysicsWorld* world = scene->getPhysicsWorld();
    world->setAutoStep(false);
    world->setGravity(dump.gravity);
    for (const BodyDump& b : dump.bodies) {
        PhysicsBody* body = engineBody(b.shape);
        body->setDynamic(b.dynamic);
        body->setGravityEnable(b.gravity);
        body->setRotationEnable(b.rotation);
        body->setCategoryBitmask(b.category);
        body->setContactTestBitmask(b.contactTest);
        body->setCollisionBitmask(b.collision);
        body->setGroup(b.group);
        Node* node = Node::create();
        node->setPosition(b.position);
        node->setPhysicsBody(body);
        scene->addChild(node);
        body->setVelocity(b.velocity);
    }
    for (int i = 0; i < dump.waiting; ++i) {
        PhysicsBody* body = PhysicsBody::createCircle(20, PhysicsMaterial(0, 1, 0));
        body->setEnabled(false);
        Node* node = Node::create();
        node->setPhysicsBody(body);
        scene->addChild(node);
    }
    for (auto _ : state) world->step(benchsupport::FRAME_SECONDS);
    state.SetLabel(std::to_string(dump.bodies.size()) + " bodies, " + std::to_string(dump.moving) +
                   " moving, " + std::to_string(dump.waiting) + " waiting");
    Director::destroyInstance();
}

// Ignores the world's gravity, as the engine does for a body that opts out of it.
void withoutGravity(cpBody* body, cpVect, cpFloat damping, cpFloat dt) {
    cpBodyUpdateVelocity(body, cpvzero, damping, dt);
}

void addChipmunkShapes(cpSpace* space, cpBody* body, const BodyDump& b, std::vector<cpShape*>& shapes) {
    const ShapeDump& s = b.shape;
    const cpVect o = cpv(s.offset.x, s.offset.y);
    const double w = s.size.width * 0.5, h = s.size.height * 0.5;
    std::vector<cpShape*> parts;
    switch (s.type) {
        case PhysicsShape::Type::Circle:
            parts.push_back(cpCircleShapeNew(body, w, o));
            break;
        case PhysicsShape::Type::Box:
            parts.push_back(cpBoxShapeNew2(body, cpBBNew(o.x - w, o.y - h, o.x + w, o.y + h), 0.0));
            break;
        case PhysicsShape::Type::EdgeBox: {
            const cpVect c[4] = {cpv(o.x - w, o.y - h), cpv(o.x + w, o.y - h), cpv(o.x + w, o.y + h),
                                 cpv(o.x - w, o.y + h)};
            for (int i = 0; i < 4; ++i)
                parts.push_back(cpSegmentShapeNew(body, c[i], c[(i + 1) % 4], s.border));
            break;
        }
    }
    const cpGroup group = b.group < 0
                              ? static_cast<cpGroup>(static_cast<uintptr_t>(static_cast<intptr_t>(b.group)))
                              : CP_NO_GROUP;
    for (cpShape* part : parts) {
        cpShapeSetElasticity(part, s.material.restitution);
        cpShapeSetFriction(part, s.material.friction);
        cpShapeSetFilter(part, cpShapeFilterNew(group, CP_ALL_CATEGORIES, CP_ALL_CATEGORIES));
        shapes.push_back(cpSpaceAddShape(space, part));
    }
}

void BM_ChipmunkStep(benchmark::State& state) {
    const SpaceDump& dump = battleSpace(static_cast<int>(state.range(0)));
    cpSpace* space = cpSpaceNew();
    cpSpaceSetGravity(space, cpv(dump.gravity.x, dump.gravity.y));
    cpSpaceUseSpatialHash(space, kHashCellSize, kHashCells);
    std::vector<cpBody*> bodies;
    std::vector<cpShape*> shapes;
    for (const BodyDump& b : dump.bodies) {
        cpBody* body = b.dynamic ? cpBodyNew(b.mass, b.rotation ? b.moment : INFINITY) : cpBodyNewStatic();
        cpBodySetPosition(body, cpv(b.position.x, b.position.y));
        cpSpaceAddBody(space, body);
        if (b.dynamic && !b.gravity) cpBodySetVelocityUpdateFunc(body, &withoutGravity);
        addChipmunkShapes(space, body, b, shapes);
        if (b.dynamic) cpBodySetVelocity(body, cpv(b.velocity.x, b.velocity.y));
        bodies.push_back(body);
    }
    for (auto _ : state) cpSpaceStep(space, benchsupport::FRAME_SECONDS);
    state.SetLabel(std::to_string(dump.bodies.size()) + " bodies, " + std::to_string(dump.moving) +
                   " moving");
    for (cpShape* shape : shapes) {
        cpSpaceRemoveShape(space, shape);
        cpShapeFree(shape);
    }
    for (cpBody* body : bodies) {
        cpSpaceRemoveBody(space, body);
        cpBodyFree(body);
    }
    cpSpaceFree(space);
}

}  // namespace

BENCHMARK(BM_EngineStep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChipmunkStep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
