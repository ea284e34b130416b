#pragma once
// The web build's stand-in for DetourCrowd's header (see DetourNavMesh.h here).
//
// The crowd runs in the web module. Each agent here is a copy of the module's agent, with the
// fields the navigation module reads and writes: read and change them freely between calls, as
// with Detour's own crowd. The copies go to the module before each call that uses them (all of
// them, in one go, before update) and come back after, so a frame costs two crossings whatever
// the number of agents.

#include <vector>

#include "DetourNavMesh.h"
#include "DetourNavMeshQuery.h"

typedef unsigned int dtPathQueueRef;
static const dtPathQueueRef DT_PATHQ_INVALID = 0;

enum CrowdAgentState {
    DT_CROWDAGENT_STATE_INVALID,
    DT_CROWDAGENT_STATE_WALKING,
    DT_CROWDAGENT_STATE_OFFMESH,
};

enum MoveRequestState {
    DT_CROWDAGENT_TARGET_NONE = 0,
    DT_CROWDAGENT_TARGET_FAILED,
    DT_CROWDAGENT_TARGET_VALID,
    DT_CROWDAGENT_TARGET_REQUESTING,
    DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE,
    DT_CROWDAGENT_TARGET_WAITING_FOR_PATH,
    DT_CROWDAGENT_TARGET_VELOCITY,
};

enum UpdateFlags {
    DT_CROWD_ANTICIPATE_TURNS = 1,
    DT_CROWD_OBSTACLE_AVOIDANCE = 2,
    DT_CROWD_SEPARATION = 4,
    DT_CROWD_OPTIMIZE_VIS = 8,
    DT_CROWD_OPTIMIZE_TOPO = 16,
};

struct dtCrowdAgentParams {
    float radius;
    float height;
    float maxAcceleration;
    float maxSpeed;
    float collisionQueryRange;
    float pathOptimizationRange;
    float separationWeight;
    unsigned char updateFlags;
    unsigned char obstacleAvoidanceType;
    unsigned char queryFilterType;
    void* userData;  // not carried to the module
};

struct dtObstacleAvoidanceParams {
    float velBias;
    float weightDesVel;
    float weightCurVel;
    float weightSide;
    float weightToi;
    float horizTime;
    unsigned char gridSize;
    unsigned char adaptiveDivs;
    unsigned char adaptiveRings;
    unsigned char adaptiveDepth;
};

class dtCrowd;

// The agent's corridor: its position, target and polygons are the module's, read here as copies.
class dtPathCorridor {
public:
    const float* getPos() const { return pos_; }
    const float* getTarget() const { return target_; }
    dtPolyRef getFirstPoly() const { return npath_ ? first_ : 0; }
    int getPathCount() const { return npath_; }
    // Fetched from the module when asked for after it changed there.
    const dtPolyRef* getPath() const;

    void setCorridor(const float* target, const dtPolyRef* polys, int npath);
    bool movePosition(const float* npos, dtNavMeshQuery* navquery, const dtQueryFilter* filter);

private:
    friend class dtCrowd;
    dtCrowd* crowd_ = nullptr;
    int index_ = 0;
    float pos_[3] = {0, 0, 0};
    float target_[3] = {0, 0, 0};
    int npath_ = 0;
    dtPolyRef first_ = 0;
    mutable std::vector<dtPolyRef> path_;
    mutable bool pathKnown_ = false;
};

struct dtCrowdAgent {
    bool active = false;
    unsigned char state = DT_CROWDAGENT_STATE_INVALID;
    dtPathCorridor corridor;
    float npos[3] = {0, 0, 0};
    float vel[3] = {0, 0, 0};
    dtCrowdAgentParams params{};
    unsigned char targetState = DT_CROWDAGENT_TARGET_NONE;
    dtPolyRef targetRef = 0;
    float targetPos[3] = {0, 0, 0};
    dtPathQueueRef targetPathqRef = DT_PATHQ_INVALID;
    bool targetReplan = false;
    float targetReplanTime = 0;
};

class dtCrowd {
public:
    dtCrowd() = default;
    ~dtCrowd();
    dtCrowd(const dtCrowd&) = delete;
    dtCrowd& operator=(const dtCrowd&) = delete;

    bool init(int maxAgents, float maxAgentRadius, dtNavMesh* nav);

    void setObstacleAvoidanceParams(int idx, const dtObstacleAvoidanceParams* params);
    const dtObstacleAvoidanceParams* getObstacleAvoidanceParams(int idx) const;

    const dtCrowdAgent* getAgent(int idx);
    dtCrowdAgent* getEditableAgent(int idx);
    int getAgentCount() const { return static_cast<int>(agents_.size()); }

    int addAgent(const float* pos, const dtCrowdAgentParams* params);
    void removeAgent(int idx);
    bool requestMoveVelocity(int idx, const float* vel);

    // The debug information is not carried across (always null).
    void update(float dt, void* debug);

    int moduleHandle() const { return handle_; }

private:
    friend class dtPathCorridor;
    void Send(int first, int count);
    void Receive(int first, int count);

    int handle_ = 0;
    std::vector<dtCrowdAgent> agents_;
    mutable dtObstacleAvoidanceParams avoidance_{};  // the last asked for
    std::vector<float> sync_;  // the agents as the module reads and writes them, see NavigationModule.js
};

dtCrowd* dtAllocCrowd();
void dtFreeCrowd(dtCrowd* crowd);
