// The web build's navigation calls, as an emscripten JS library: the C++ side (WebDetour.cpp,
// RecastBuildWeb.cpp) calls these; they call the web navigation module (Recast, Detour and
// DetourCrowd built for WebAssembly, loaded by LoadNavigationModule.js into
// Module.recastNavigation). The two are separate WebAssembly instances with separate memories:
// numbers go across as they are, arrays are copied, and the module's objects are named on the
// C++ side by small integer handles.
//
// Where the module's bindings stop short of what the game does with Detour (a crowd agent's
// corridor set from a path planned outside the crowd, moved along the surface), the module's
// memory is read and written directly, at offsets found once by probing its own accessors
// (crowd agents) or checked against what Detour must have put there (corridors). A module whose
// layout differs fails loudly there, never silently.

var LibrarySkyhandNavigation = {
  $SkyNav: {
    R: null,          // the navigation module
    objects: [null],  // handle -> object; 0 is never a handle
    freeHandles: [],
    scratch: 0,       // a block of the module's memory for call arguments
    filter: null,     // Detour's default query filter
    agentLayout: null,

    // Packs a build's creation parameters into a tile copied to this side's memory.
    packTile: function(b, tileOut, sizeOut) {
      var R = SkyNav.R;
      var made = b.builder.createNavMeshData(b.params);
      var data = made.get_navMeshData(), success = made.get_success();
      R.destroy(made);
      if (!success) {
        R.destroy(data);
        return false;
      }
      var size = SkyNav.sizeOf(data), from = SkyNav.dataOf(data);
      var tile = _skyhand_nav_allocate(size);
      HEAPU8.set(R.HEAPU8.subarray(from, from + size), tile);
      R.destroy(data);
      HEAPU32[tileOut >> 2] = tile;
      HEAP32[sizeOut >> 2] = size;
      return true;
    },

    freeBuild: function(b) {
      var R = SkyNav.R, recast = b.recast;
      if (b.hf)
        recast.freeHeightfield(b.hf);
      if (b.chf)
        recast.freeCompactHeightfield(b.chf);
      if (b.cset)
        recast.freeContourSet(b.cset);
      if (b.pm)
        recast.freePolyMesh(b.pm);
      if (b.dm)
        recast.freePolyMeshDetail(b.dm);
      if (b.builder)
        R.destroy(b.builder);
      if (b.paramsAt)
        R._free(b.paramsAt);
      R.destroy(b.vertArray);
      R.destroy(b.triArray);
      R.destroy(b.areaArray);
      R.destroy(b.ctx);
      R.destroy(recast);
    },

    // Words of one agent in the C++ side's sync buffer; see dtCrowd::Send in WebDetour.cpp.
    SYNC_WORDS: 34,

    module: function() {
      if (!SkyNav.R) {
        var R = Module['recastNavigation'];
        if (!R)
          throw new Error('navigation: the web navigation module is not loaded (LoadNavigationModule.js runs before main)');
        SkyNav.R = R;
        SkyNav.scratch = R._malloc(256);
        SkyNav.filter = new R.dtQueryFilter();
        SkyNav.detour = new R.Detour();
        SkyNav.array = {
          pathIn: SkyNav.newArray(R.UnsignedIntArray, 1024),
          pathOut: SkyNav.newArray(R.UnsignedIntArray, 0),
          straight: SkyNav.newArray(R.FloatArray, 3 * 1024),
          noFlags: SkyNav.newArray(R.UnsignedCharArray, 0),
          noRefs: SkyNav.newArray(R.UnsignedIntArray, 0),
          aroundRefs: SkyNav.newArray(R.UnsignedIntArray, 4096),
          aroundParents: SkyNav.newArray(R.UnsignedIntArray, 4096),
          aroundCosts: SkyNav.newArray(R.FloatArray, 4096),
          visited: SkyNav.newArray(R.UnsignedIntArray, 0),
        };
      }
      return SkyNav.R;
    },

    // The module's array wrappers are {T* data; int size; bool isView}.
    newArray: function(Type, size) {
      var array = new Type();
      if (size > 0)
        array.resize(size);
      return array;
    },
    dataOf: function(array) { return SkyNav.R.HEAPU32[SkyNav.R.getPointer(array) >> 2]; },
    sizeOf: function(array) { return SkyNav.R.HEAP32[(SkyNav.R.getPointer(array) >> 2) + 1]; },
    setSize: function(array, size) { SkyNav.R.HEAP32[(SkyNav.R.getPointer(array) >> 2) + 1] = size; },

    add: function(object) {
      var handle = SkyNav.freeHandles.length ? SkyNav.freeHandles.pop() : SkyNav.objects.length;
      SkyNav.objects[handle] = object;
      return handle;
    },
    get: function(handle) {
      var object = SkyNav.objects[handle];
      if (!object)
        throw new Error('navigation: no navigation object ' + handle);
      return object;
    },
    remove: function(handle) {
      SkyNav.objects[handle] = null;
      SkyNav.freeHandles.push(handle);
    },

    // Vectors: copied from this side's memory into the scratch block at `slot` (16 bytes each),
    // as bits.
    vec: function(pointer, slot) {
      var u = SkyNav.R.HEAPU32, at = SkyNav.scratch + 16 * slot, to = at >> 2, from = pointer >> 2;
      u[to] = HEAPU32[from];
      u[to + 1] = HEAPU32[from + 1];
      u[to + 2] = HEAPU32[from + 2];
      return at;
    },
    vecBack: function(slot, pointer) {
      var u = SkyNav.R.HEAPU32, from = (SkyNav.scratch + 16 * slot) >> 2, to = pointer >> 2;
      HEAPU32[to] = u[from];
      HEAPU32[to + 1] = u[from + 1];
      HEAPU32[to + 2] = u[from + 2];
    },
    slot: function(slot) { return SkyNav.scratch + 16 * slot; },

    // The shared query filter, set to the polygon flags this call asks for.
    useFilter: function(include, exclude) {
      var filter = SkyNav.filter;
      if (filter.getIncludeFlags() !== include)
        filter.setIncludeFlags(include);
      if (filter.getExcludeFlags() !== exclude)
        filter.setExcludeFlags(exclude);
      return filter;
    },

    // Where the fields of a crowd agent lie in the module's memory: each accessor of the module is
    // made to write a marked value and the place it lands is the field's offset.
    probeAgentLayout: function(agent) {
      var R = SkyNav.R;
      var base = R.getPointer(agent);
      var span = 2048;
      var saved = R.HEAPU8.slice(base, base + span);
      function find(write, width) {
        var before = R.HEAPU8.slice(base, base + span);
        write();
        var found = -1;
        for (var i = 0; i < span && found < 0; i += width) {
          for (var b = 0; b < width; ++b) {
            if (R.HEAPU8[base + i + b] !== before[i + b]) {
              found = i;
              break;
            }
          }
        }
        if (found < 0)
          throw new Error('navigation: could not find a crowd agent field in the web navigation module');
        return found;
      }
      var mark = 1234.5678;
      var layout = {
        active: find(function() { agent.set_active(!agent.get_active()); }, 1),
        state: find(function() { agent.set_state(0x5a); }, 1),
        npos: find(function() { agent.set_npos(0, mark); }, 4),
        vel: find(function() { agent.set_vel(0, mark); }, 4),
        targetState: find(function() { agent.set_targetState(0x5b); }, 1),
        targetRef: find(function() { agent.set_targetRef(0x5c5d5e5f); }, 4),
        targetPos: find(function() { agent.set_targetPos(0, mark); }, 4),
        targetPathqRef: find(function() { agent.set_targetPathqRef(0x6c6d6e6f); }, 4),
        targetReplan: find(function() { agent.set_targetReplan(!agent.get_targetReplan()); }, 1),
        targetReplanTime: find(function() { agent.set_targetReplanTime(mark); }, 4),
        params: R.getPointer(agent.get_params()) - base,
        corridor: R.getPointer(agent.get_corridor()) - base,
      };
      R.HEAPU8.set(saved, base);
      // Detour's parameters: seven floats, then the update flags, avoidance and filter types.
      var params = agent.get_params();
      R.HEAPF32[(base + layout.params + 12) >> 2] = mark;
      R.HEAPU8[base + layout.params + 29] = 3;
      var paramsOk = Math.abs(params.get_maxSpeed() - mark) < 1e-3 && params.get_obstacleAvoidanceType() === 3;
      R.HEAPU8.set(saved, base);
      if (!paramsOk)
        throw new Error('navigation: the web navigation module lays out crowd agent parameters unlike Detour');
      return layout;
    },

    // Detour's path corridor: float pos[3], float target[3], dtPolyRef* path, int npath, int maxPath.
    // Checked on an agent just added, which Detour sets to one polygon at its position.
    checkCorridorLayout: function(crowd, index) {
      var R = SkyNav.R, agent = crowd.agents[index];
      var c = (agent + SkyNav.agentLayout.corridor) >> 2, p = (agent + SkyNav.agentLayout.npos) >> 2;
      var ok = R.HEAP32[c + 7] === 1 && R.HEAP32[c + 8] >= 256 && R.HEAPU32[c + 6] !== 0;
      for (var k = 0; k < 3; ++k)
        ok = ok && R.HEAPF32[c + k] === R.HEAPF32[p + k] && R.HEAPF32[c + 3 + k] === R.HEAPF32[p + k];
      if (!ok)
        throw new Error('navigation: the web navigation module lays out path corridors unlike Detour');
      crowd.corridorChecked = true;
    },

    // The crowd agent `index`'s words in this side's sync buffer <-> the module's agent. Words are
    // copied as bits, so every float arrives exactly; no arrays are made, as this runs for every
    // agent twice a step.
    sendAgent: function(crowd, index, sync) {
      var L = SkyNav.agentLayout, a = crowd.agents[index], s = (sync >> 2) + index * SkyNav.SYNC_WORDS;
      if (!HEAPU32[s + 24])
        return;
      var u = SkyNav.R.HEAPU32, b = SkyNav.R.HEAPU8, k;
      for (k = 0; k < 3; ++k) {
        u[((a + L.npos) >> 2) + k] = HEAPU32[s + k];
        u[((a + L.vel) >> 2) + k] = HEAPU32[s + 3 + k];
        u[((a + L.targetPos) >> 2) + k] = HEAPU32[s + 18 + k];
      }
      for (k = 0; k < 7; ++k)
        u[((a + L.params) >> 2) + k] = HEAPU32[s + 6 + k];
      b[a + L.params + 28] = HEAPU32[s + 13];
      b[a + L.params + 29] = HEAPU32[s + 14];
      b[a + L.params + 30] = HEAPU32[s + 15];
      b[a + L.targetState] = HEAPU32[s + 16];
      u[(a + L.targetRef) >> 2] = HEAPU32[s + 17];
      u[(a + L.targetPathqRef) >> 2] = HEAPU32[s + 21];
      b[a + L.targetReplan] = HEAPU32[s + 22];
      u[(a + L.targetReplanTime) >> 2] = HEAPU32[s + 23];
    },
    receiveAgent: function(crowd, index, sync) {
      var L = SkyNav.agentLayout, a = crowd.agents[index], s = (sync >> 2) + index * SkyNav.SYNC_WORDS;
      var u = SkyNav.R.HEAPU32, b = SkyNav.R.HEAPU8, k;
      HEAPU32[s + 24] = b[a + L.active];
      if (!HEAPU32[s + 24])
        return;
      for (k = 0; k < 3; ++k) {
        HEAPU32[s + k] = u[((a + L.npos) >> 2) + k];
        HEAPU32[s + 3 + k] = u[((a + L.vel) >> 2) + k];
        HEAPU32[s + 18 + k] = u[((a + L.targetPos) >> 2) + k];
      }
      for (k = 0; k < 7; ++k)
        HEAPU32[s + 6 + k] = u[((a + L.params) >> 2) + k];
      HEAPU32[s + 13] = b[a + L.params + 28];
      HEAPU32[s + 14] = b[a + L.params + 29];
      HEAPU32[s + 15] = b[a + L.params + 30];
      HEAPU32[s + 16] = b[a + L.targetState];
      HEAPU32[s + 17] = u[(a + L.targetRef) >> 2];
      HEAPU32[s + 21] = u[(a + L.targetPathqRef) >> 2];
      HEAPU32[s + 22] = b[a + L.targetReplan];
      HEAPU32[s + 23] = u[(a + L.targetReplanTime) >> 2];
      HEAPU32[s + 25] = b[a + L.state];
      var c = (a + L.corridor) >> 2;
      for (k = 0; k < 6; ++k)
        HEAPU32[s + 26 + k] = u[c + k];
      var npath = SkyNav.R.HEAP32[c + 7];
      HEAPU32[s + 32] = npath;
      HEAPU32[s + 33] = npath > 0 ? u[u[c + 6] >> 2] : 0;
    },
  },

  // --- Meshes ------------------------------------------------------------------------------

  skyhand_nav_mesh_create: function(data, size) {
    var R = SkyNav.module();
    var bytes = SkyNav.newArray(R.UnsignedCharArray, size);
    R.HEAPU8.set(HEAPU8.subarray(data, data + size), SkyNav.dataOf(bytes));
    var mesh = new R.NavMesh();
    var ok = mesh.initSolo(bytes);
    if (ok) {
      // The mesh owns the data now (Detour frees it with the mesh): the array lets go of it.
      var at = R.getPointer(bytes) >> 2;
      R.HEAPU32[at] = 0;
      R.HEAP32[at + 1] = 0;
    }
    R.destroy(bytes);
    if (!ok) {
      mesh.destroy();
      R.destroy(mesh);
      return 0;
    }
    return SkyNav.add(mesh);
  },

  skyhand_nav_mesh_destroy: function(handle) {
    var mesh = SkyNav.get(handle);
    mesh.destroy();
    SkyNav.R.destroy(mesh);
    SkyNav.remove(handle);
  },

  // The mesh's tile as the mesh holds it: Detour fills its link table in place when the tile is
  // loaded, so these bytes are what a desktop bake of the same mesh holds. Returns its size.
  skyhand_nav_mesh_tile: function(handle, out, max) {
    var R = SkyNav.R, tile = SkyNav.get(handle).getTile(0);
    var size = tile.get_dataSize(), from = R.getPointer(tile.get_header());
    if (size > max)
      return -size;
    HEAPU8.set(R.HEAPU8.subarray(from, from + size), out);
    return size;
  },

  skyhand_nav_mesh_poly_base: function(handle) {
    var mesh = SkyNav.get(handle);
    return mesh.getPolyRefBase(mesh.getTile(0)) >>> 0;
  },

  // --- Queries -----------------------------------------------------------------------------

  skyhand_nav_query_create: function(meshHandle, maxNodes) {
    var R = SkyNav.module();
    var query = new R.NavMeshQuery();
    var status = query.init(SkyNav.get(meshHandle), maxNodes) >>> 0;
    if (status & 0x80000000) {
      query.destroy();
      R.destroy(query);
      return 0;
    }
    return SkyNav.add(query);
  },

  skyhand_nav_query_destroy: function(handle) {
    var query = SkyNav.get(handle);
    query.destroy();
    SkyNav.R.destroy(query);
    SkyNav.remove(handle);
  },

  skyhand_nav_query_nearest: function(handle, include, exclude, center, halfExtents, refOut, pointOut) {
    var R = SkyNav.R, query = SkyNav.get(handle);
    var refAt = SkyNav.slot(3), overAt = SkyNav.slot(4);
    R.HEAPU32[refAt >> 2] = 0;
    var status = query.findNearestPoly(SkyNav.vec(center, 0), SkyNav.vec(halfExtents, 1), SkyNav.useFilter(include, exclude), refAt,
                                       SkyNav.vec(pointOut, 2), overAt) >>> 0;
    HEAPU32[refOut >> 2] = R.HEAPU32[refAt >> 2];
    SkyNav.vecBack(2, pointOut);
    return status;
  },

  skyhand_nav_query_find_path: function(handle, include, exclude, startRef, endRef, startPos, endPos, pathOut, countOut, maxPath) {
    var R = SkyNav.R, query = SkyNav.get(handle), out = SkyNav.array.pathOut;
    var status = query.findPath(startRef, endRef, SkyNav.vec(startPos, 0), SkyNav.vec(endPos, 1),
                                SkyNav.useFilter(include, exclude), out, maxPath) >>> 0;
    var count = Math.min(SkyNav.sizeOf(out), maxPath), data = SkyNav.dataOf(out) >> 2;
    if (count > 0)
      HEAPU32.set(R.HEAPU32.subarray(data, data + count), pathOut >> 2);
    HEAP32[countOut >> 2] = count;
    return status;
  },

  skyhand_nav_query_closest_point: function(handle, ref, pos, closestOut) {
    var query = SkyNav.get(handle);
    var status = query.closestPointOnPoly(ref, SkyNav.vec(pos, 0), SkyNav.vec(closestOut, 1), SkyNav.slot(4)) >>> 0;
    SkyNav.vecBack(1, closestOut);
    return status;
  },

  skyhand_nav_query_poly_height: function(handle, ref, pos, heightOut) {
    var R = SkyNav.R, at = SkyNav.slot(3);
    R.HEAPF32[at >> 2] = HEAPF32[heightOut >> 2];
    var status = SkyNav.get(handle).getPolyHeight(ref, SkyNav.vec(pos, 0), at) >>> 0;
    if (status & 0x40000000)
      HEAPF32[heightOut >> 2] = R.HEAPF32[at >> 2];
    return status;
  },

  skyhand_nav_query_straight_path: function(handle, startPos, endPos, path, pathSize, straightOut, countOut,
                                            maxStraight) {
    var R = SkyNav.R, query = SkyNav.get(handle), a = SkyNav.array;
    pathSize = Math.min(pathSize, 1024);
    maxStraight = Math.min(maxStraight, 1024);
    R.HEAPU32.set(HEAPU32.subarray(path >> 2, (path >> 2) + pathSize), SkyNav.dataOf(a.pathIn) >> 2);
    SkyNav.setSize(a.pathIn, pathSize);
    var countAt = SkyNav.slot(3);
    R.HEAP32[countAt >> 2] = 0;
    var status = query.findStraightPath(SkyNav.vec(startPos, 0), SkyNav.vec(endPos, 1), a.pathIn, a.straight,
                                        a.noFlags, a.noRefs, countAt, maxStraight, 0) >>> 0;
    var count = R.HEAP32[countAt >> 2], data = SkyNav.dataOf(a.straight) >> 2;
    HEAPF32.set(R.HEAPF32.subarray(data, data + 3 * count), straightOut >> 2);
    HEAP32[countOut >> 2] = count;
    return status;
  },

  skyhand_nav_query_polys_around_circle: function(handle, include, exclude, startRef, center, radius, refsOut, costsOut, countOut,
                                                  maxResult) {
    var R = SkyNav.R, query = SkyNav.get(handle), a = SkyNav.array;
    maxResult = Math.min(maxResult, 4096);
    var countAt = SkyNav.slot(3);
    R.HEAP32[countAt >> 2] = 0;
    var status = query.findPolysAroundCircle(startRef, SkyNav.vec(center, 0), radius, SkyNav.useFilter(include, exclude),
                                             a.aroundRefs,
                                             a.aroundParents, a.aroundCosts, countAt, maxResult) >>> 0;
    var count = R.HEAP32[countAt >> 2];
    var refs = SkyNav.dataOf(a.aroundRefs) >> 2, costs = SkyNav.dataOf(a.aroundCosts) >> 2;
    HEAPU32.set(R.HEAPU32.subarray(refs, refs + count), refsOut >> 2);
    if (costsOut)
      HEAPF32.set(R.HEAPF32.subarray(costs, costs + count), costsOut >> 2);
    HEAP32[countOut >> 2] = count;
    return status;
  },

  // --- Crowds ------------------------------------------------------------------------------

  skyhand_nav_crowd_create: function(meshHandle, maxAgents, maxAgentRadius) {
    var R = SkyNav.module();
    var crowd = SkyNav.detour.allocCrowd();
    if (!crowd.init(maxAgents, maxAgentRadius, SkyNav.get(meshHandle).getNavMesh())) {
      SkyNav.detour.freeCrowd(crowd);
      return 0;
    }
    var entry = {crowd: crowd, agents: [], corridorChecked: false};
    for (var i = 0; i < maxAgents; ++i)
      entry.agents.push(R.getPointer(crowd.getAgent(i)));
    if (!SkyNav.agentLayout)
      SkyNav.agentLayout = SkyNav.probeAgentLayout(crowd.getEditableAgent(0));
    return SkyNav.add(entry);
  },

  skyhand_nav_crowd_destroy: function(handle) {
    SkyNav.detour.freeCrowd(SkyNav.get(handle).crowd);
    SkyNav.remove(handle);
  },

  // Obstacle avoidance parameters as ten words: six floats, then the four small counts.
  skyhand_nav_crowd_avoidance: function(handle, index, params, write) {
    var p = SkyNav.get(handle).crowd.getObstacleAvoidanceParams(index), w = params >> 2;
    var names = ['velBias', 'weightDesVel', 'weightCurVel', 'weightSide', 'weightToi', 'horizTime', 'gridSize',
                 'adaptiveDivs', 'adaptiveRings', 'adaptiveDepth'];
    for (var i = 0; i < names.length; ++i) {
      if (write)
        p['set_' + names[i]](i < 6 ? HEAPF32[w + i] : HEAPU32[w + i]);
      else if (i < 6)
        HEAPF32[w + i] = p['get_' + names[i]]();
      else
        HEAPU32[w + i] = p['get_' + names[i]]();
    }
    if (write)
      SkyNav.get(handle).crowd.setObstacleAvoidanceParams(index, p);
  },

  // Adds an agent at `pos` with the parameters in the sync words of slot `paramsFrom`; returns its
  // index (or -1) and leaves its state in the sync buffer.
  skyhand_nav_crowd_add_agent: function(handle, pos, sync, paramsFrom) {
    var R = SkyNav.R, entry = SkyNav.get(handle);
    var params = new R.dtCrowdAgentParams();
    var s = (sync >> 2) + paramsFrom * SkyNav.SYNC_WORDS;
    var p = R.getPointer(params);
    R.HEAPF32.set(HEAPF32.subarray(s + 6, s + 13), p >> 2);
    R.HEAPU8[p + 28] = HEAPU32[s + 13];
    R.HEAPU8[p + 29] = HEAPU32[s + 14];
    R.HEAPU8[p + 30] = HEAPU32[s + 15];
    R.HEAPU32[(p + 32) >> 2] = 0;
    var index = entry.crowd.addAgent(SkyNav.vec(pos, 0), params);
    R.destroy(params);
    if (index >= 0) {
      if (!entry.corridorChecked)
        SkyNav.checkCorridorLayout(entry, index);
      SkyNav.receiveAgent(entry, index, sync);
    }
    return index;
  },

  skyhand_nav_crowd_remove_agent: function(handle, index, sync) {
    var entry = SkyNav.get(handle);
    entry.crowd.removeAgent(index);
    SkyNav.receiveAgent(entry, index, sync);
  },

  skyhand_nav_crowd_request_velocity: function(handle, index, vel, sync) {
    var entry = SkyNav.get(handle);
    SkyNav.sendAgent(entry, index, sync);
    var ok = entry.crowd.requestMoveVelocity(index, SkyNav.vec(vel, 0));
    SkyNav.receiveAgent(entry, index, sync);
    return ok ? 1 : 0;
  },

  // One crowd step: every agent's words go to the module, the crowd moves, and they come back.
  skyhand_nav_crowd_update: function(handle, dt, sync) {
    var entry = SkyNav.get(handle), n = entry.agents.length, i;
    for (i = 0; i < n; ++i)
      SkyNav.sendAgent(entry, i, sync);
    entry.crowd.update(dt, 0);
    for (i = 0; i < n; ++i)
      SkyNav.receiveAgent(entry, i, sync);
  },

  skyhand_nav_corridor_set: function(handle, index, target, path, count, sync) {
    var R = SkyNav.R, entry = SkyNav.get(handle);
    // What this side changed since the last call goes first, or the copy coming back undoes it.
    SkyNav.sendAgent(entry, index, sync);
    var c = (entry.agents[index] + SkyNav.agentLayout.corridor) >> 2;
    count = Math.min(count, R.HEAP32[c + 8]);
    R.HEAPF32.set(HEAPF32.subarray(target >> 2, (target >> 2) + 3), c + 3);
    R.HEAPU32.set(HEAPU32.subarray(path >> 2, (path >> 2) + count), R.HEAPU32[c + 6] >> 2);
    R.HEAP32[c + 7] = count;
    SkyNav.receiveAgent(entry, index, sync);
  },

  skyhand_nav_corridor_path: function(handle, index, pathOut, maxPath) {
    var R = SkyNav.R, entry = SkyNav.get(handle);
    var c = (entry.agents[index] + SkyNav.agentLayout.corridor) >> 2;
    var count = Math.min(R.HEAP32[c + 7], maxPath), path = R.HEAPU32[c + 6] >> 2;
    HEAPU32.set(R.HEAPU32.subarray(path, path + count), pathOut >> 2);
    return count;
  },

  // Detour's dtPathCorridor::movePosition: along the surface from the corridor's position
  // towards `npos`, the polygons crossed merged into the start of the corridor, the height put
  // on the polygon reached.
  skyhand_nav_corridor_move: function(handle, index, queryHandle, include, exclude, npos, sync) {
    var R = SkyNav.R, entry = SkyNav.get(handle), query = SkyNav.get(queryHandle);
    var c = (entry.agents[index] + SkyNav.agentLayout.corridor) >> 2;
    SkyNav.sendAgent(entry, index, sync);
    var pathAt = R.HEAPU32[c + 6] >> 2, npath = R.HEAP32[c + 7], maxPath = R.HEAP32[c + 8];
    if (npath <= 0)
      return 0;
    var posAt = SkyNav.slot(0);
    R.HEAPF32.set(R.HEAPF32.subarray(c, c + 3), posAt >> 2);
    var visitedArray = SkyNav.array.visited;
    var status = query.moveAlongSurface(R.HEAPU32[pathAt], posAt, SkyNav.vec(npos, 1), SkyNav.useFilter(include, exclude),
                                        SkyNav.slot(2),
                                        visitedArray, 16) >>> 0;
    if (!(status & 0x40000000))
      return 0;
    var nvisited = SkyNav.sizeOf(visitedArray), visitedAt = SkyNav.dataOf(visitedArray) >> 2;
    var path = R.HEAPU32, furthestPath = -1, furthestVisited = -1;
    for (var i = npath - 1; i >= 0 && furthestPath < 0; --i) {
      for (var j = nvisited - 1; j >= 0; --j) {
        if (path[pathAt + i] === path[visitedAt + j]) {
          furthestPath = i;
          furthestVisited = j;
        }
      }
    }
    if (furthestPath >= 0) {
      var req = nvisited - furthestVisited;
      var orig = Math.min(furthestPath + 1, npath);
      var size = Math.max(0, npath - orig);
      if (req + size > maxPath)
        size = maxPath - req;
      if (size)
        path.copyWithin(pathAt + req, pathAt + orig, pathAt + orig + size);
      for (var k = 0; k < req; ++k)
        path[pathAt + k] = path[visitedAt + (nvisited - 1) - k];
      R.HEAP32[c + 7] = req + size;
    }
    var result = SkyNav.slot(2) >> 2, heightAt = SkyNav.slot(3);
    R.HEAPF32[heightAt >> 2] = R.HEAPF32[c + 1];
    query.getPolyHeight(R.HEAPU32[pathAt], SkyNav.slot(2), heightAt);
    R.HEAPF32[result + 1] = R.HEAPF32[heightAt >> 2];
    R.HEAPF32.set(R.HEAPF32.subarray(result, result + 3), c);
    SkyNav.receiveAgent(entry, index, sync);
    return 1;
  },
  // --- Building ----------------------------------------------------------------------------

  // Recast's stages over the triangles, as RecastBuildWeb.cpp hands them over (see there for the
  // settings' words), up to the floor's packed tile: 0 with the tile in this side's memory
  // (*tileOut, *sizeOut, to be freed here) and the build kept under *buildOut for
  // skyhand_nav_build_finish, or the number of the stage that failed. The polygon and vertex counts
  // come back in *countsOut. A build without polygons keeps nothing.
  // Tiles and voxel lists come back in this side's memory, from its allocator (RecastBuildWeb.cpp).
  skyhand_nav_build__deps: ['skyhand_nav_allocate'],
  skyhand_nav_build: function(verts, vertCount, tris, triCount, settings, tileOut, sizeOut, countsOut, buildOut) {
    var R = SkyNav.module(), w = settings >> 2;
    var S = function(i) { return HEAPF32[w + i]; };
    var b = {recast: new R.Recast(), ctx: new R.rcContext()};
    var recast = b.recast, ctx = b.ctx;
    b.vertArray = SkyNav.newArray(R.FloatArray, 3 * vertCount);
    b.triArray = SkyNav.newArray(R.IntArray, 3 * triCount);
    b.areaArray = SkyNav.newArray(R.UnsignedCharArray, triCount);
    R.HEAPF32.set(HEAPF32.subarray(verts >> 2, (verts >> 2) + 3 * vertCount), SkyNav.dataOf(b.vertArray) >> 2);
    R.HEAP32.set(HEAP32.subarray(tris >> 2, (tris >> 2) + 3 * triCount), SkyNav.dataOf(b.triArray) >> 2);
    var cs = S(0), ch = S(1), walkableHeight = S(3), walkableClimb = S(4);
    var bmin = [S(13), S(14), S(15)], bmax = [S(16), S(17), S(18)];
    var stage = 0, kept = false;
    HEAPU32[tileOut >> 2] = 0;
    HEAP32[sizeOut >> 2] = 0;
    HEAP32[buildOut >> 2] = 0;
    try {
      stage = 1;
      b.hf = recast.allocHeightfield();
      if (!recast.createHeightfield(ctx, b.hf, S(19), S(20), bmin, bmax, cs, ch))
        return stage;
      // Only the scene's own triangles can be floor; the rest fill solid boxes.
      recast.markWalkableTriangles(ctx, S(2), b.vertArray, vertCount, b.triArray, S(24), b.areaArray);
      stage = 2;
      if (!recast.rasterizeTriangles(ctx, b.vertArray, vertCount, b.triArray, b.areaArray, triCount, b.hf,
                                     walkableClimb))
        return stage;
      recast.filterLowHangingWalkableObstacles(ctx, walkableClimb, b.hf);
      recast.filterLedgeSpans(ctx, walkableHeight, walkableClimb, b.hf);
      recast.filterWalkableLowHeightSpans(ctx, walkableHeight, b.hf);
      stage = 3;
      b.chf = recast.allocCompactHeightfield();
      if (!recast.buildCompactHeightfield(ctx, walkableHeight, walkableClimb, b.hf, b.chf))
        return stage;
      stage = 4;
      if (!recast.erodeWalkableArea(ctx, S(5), b.chf))
        return stage;
      stage = 5;
      if (!recast.buildDistanceField(ctx, b.chf))
        return stage;
      stage = 6;
      if (!recast.buildRegions(ctx, b.chf, 0, S(8), S(9)))
        return stage;
      stage = 7;
      b.cset = recast.allocContourSet();
      if (!recast.buildContours(ctx, b.chf, S(7), S(6), b.cset, 1 /* RC_CONTOUR_TESS_WALL_EDGES */))
        return stage;
      stage = 8;
      b.pm = recast.allocPolyMesh();
      if (!recast.buildPolyMesh(ctx, b.cset, S(10), b.pm))
        return stage;
      stage = 9;
      b.dm = recast.allocPolyMeshDetail();
      if (!recast.buildPolyMeshDetail(ctx, b.pm, b.chf, S(11), S(12), b.dm))
        return stage;
      var pm = b.pm, polys = pm.get_npolys();
      HEAP32[countsOut >> 2] = polys;
      HEAP32[(countsOut >> 2) + 1] = pm.get_nverts();
      if (polys === 0 || pm.get_nverts() > 0xfffe)
        return 0;
      // Every walkable polygon may be entered by every agent (the query filter's include bit).
      for (var i = 0; i < polys; ++i)
        pm.set_flags(i, pm.get_areas(i) === 63 /* RC_WALKABLE_AREA */ ? S(25) : 0);
      stage = 10;
      b.paramsAt = R._malloc(1024);
      R.HEAPU8.fill(0, b.paramsAt, b.paramsAt + 1024);
      b.params = R.wrapPointer(b.paramsAt, R.dtNavMeshCreateParams);
      b.builder = new R.DetourNavMeshBuilder();
      b.builder.setPolyMeshCreateParams(b.params, pm);
      b.builder.setPolyMeshDetailCreateParams(b.params, b.dm);
      b.params.set_walkableHeight(S(21));
      b.params.set_walkableRadius(S(22));
      b.params.set_walkableClimb(S(23));
      b.params.set_cs(cs);
      b.params.set_ch(ch);
      b.params.set_buildBvTree(true);
      if (!SkyNav.packTile(b, tileOut, sizeOut))
        return stage;
      kept = true;
      HEAP32[buildOut >> 2] = SkyNav.add(b);
      return 0;
    } finally {
      if (!kept)
        SkyNav.freeBuild(b);
    }
  },

  // The solid voxels of a kept build, for this side's copy: the spans of each column in turn as
  // (bottom, top, area) triples in *spansOut and their number per column in *countsOut (both to be
  // freed here). Returns the number of spans.
  skyhand_nav_build_voxels__deps: ['skyhand_nav_allocate'],
  skyhand_nav_build_voxels: function(handle, countsOut, spansOut) {
    var R = SkyNav.R, b = SkyNav.get(handle), hf = b.hf;
    var columns = hf.get_width() * hf.get_height();
    // Recast's heightfield: width, height, bmin[3], bmax[3], cs, ch, then the column heads.
    var heads = R.HEAPU32[(R.getPointer(hf) + 40) >> 2] >> 2;
    var first = R.getPointer(hf.get_spans(0));
    if (R.HEAPU32[heads] !== first)
      throw new Error('navigation: the web navigation module lays out heightfields unlike Recast');
    var total = 0, c, p;
    for (c = 0; c < columns; ++c)
      for (p = R.HEAPU32[heads + c]; p; p = R.HEAPU32[(p >> 2) + 1])
        ++total;
    var counts = _skyhand_nav_allocate(4 * Math.max(columns, 1));
    var spans = _skyhand_nav_allocate(12 * Math.max(total, 1));
    var n = 0;
    for (c = 0; c < columns; ++c) {
      var inColumn = 0;
      for (p = R.HEAPU32[heads + c]; p; p = R.HEAPU32[(p >> 2) + 1]) {
        // rcSpan: smin:13, smax:13, area:6 in one word, then next.
        var word = R.HEAPU32[p >> 2];
        HEAP32[(spans >> 2) + 3 * n] = word & 0x1fff;
        HEAP32[(spans >> 2) + 3 * n + 1] = (word >>> 13) & 0x1fff;
        HEAP32[(spans >> 2) + 3 * n + 2] = word >>> 26;
        ++n;
        ++inColumn;
      }
      HEAP32[(counts >> 2) + c] = inColumn;
    }
    if (total > 0) {
      var check = R.wrapPointer(first, R.rcSpan);
      if (!first || check.get_smin() !== HEAP32[spans >> 2] || check.get_smax() !== HEAP32[(spans >> 2) + 1])
        throw new Error('navigation: the web navigation module lays out voxel spans unlike Recast');
    }
    HEAPU32[countsOut >> 2] = counts;
    HEAPU32[spansOut >> 2] = spans;
    return total;
  },

  // Packs a kept build's tile again with `count` off-mesh connections (the words as Detour's
  // creation parameters take them) and lets the build go. 0, or the failed stage's number.
  skyhand_nav_build_finish__deps: ['skyhand_nav_allocate'],
  skyhand_nav_build_finish: function(handle, count, verts, radii, flags, areas, directions, ids, tileOut, sizeOut) {
    var R = SkyNav.R, b = SkyNav.get(handle);
    SkyNav.remove(handle);
    try {
      if (count > 0) {
        var list = function(heap, at, n) { return Array.prototype.slice.call(heap.subarray(at, at + n)); };
        b.builder.setOffMeshConnections(b.params, count, list(HEAPF32, verts >> 2, 6 * count),
                                        list(HEAPF32, radii >> 2, count), list(HEAPU8, directions, count),
                                        list(HEAPU8, areas, count), list(HEAPU16, flags >> 1, count),
                                        list(HEAPU32, ids >> 2, count));
      }
      return SkyNav.packTile(b, tileOut, sizeOut) ? 0 : 10;
    } finally {
      if (count > 0)
        b.builder.freeOffMeshConnections(b.params);
      SkyNav.freeBuild(b);
    }
  },

  skyhand_nav_build_abandon: function(handle) {
    var b = SkyNav.get(handle);
    SkyNav.remove(handle);
    SkyNav.freeBuild(b);
  },
};

autoAddDeps(LibrarySkyhandNavigation, '$SkyNav');
mergeInto(LibraryManager.library, LibrarySkyhandNavigation);
