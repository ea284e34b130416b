#pragma once
// Scenes read once per process: a level's scenes and their templates are parsed and checked at
// its first start, and every later start (a restart, the next level on the same location, a new
// session in the same process) builds from what that parse made instead of reading them again.
//
// A kept scene is used only while every file it was made from (the scene, each template it
// placed or skimmed, the layer names) still holds the very text it was parsed from
// (SharedDocuments.h reads each file and compares): an edit of any of them, even in place within
// one second, is parsed afresh, with the errors a parse gives. Each read hands out a description
// of its own: components made new by the caller's registry with the kept fields copied in, and
// resolved references pointing into the copy, so the loader may move its components into a
// world. (The references as written, `ComponentDescription::references`, only the parse reads;
// a copy leaves them empty.)
//
// Kept per assets folder and per set of component types (ComponentRegistry::Signature), so two
// registries that know other types never share a parse.

#include <memory>

#include "platform/scenes/AssetRoot.h"
#include "platform/scenes/ComponentRegistry.h"
#include "platform/scenes/SceneDescription.h"

namespace platform {

// The checked scene in `file`, as SceneParser(root, registry).Parse(file) makes it. Throws
// AssetError as the parse does.
std::unique_ptr<SceneDescription> ReadScene(const AssetRoot& root, const ComponentRegistry& registry,
                                            const AssetFile& file);

// Forgets every kept scene and document, so the next read of each parses it again (a benchmark
// measuring a first start does this).
void ForgetParsedScenes();

}  // namespace platform
