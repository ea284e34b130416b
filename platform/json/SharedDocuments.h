#pragma once
// Files the game reads again and again (a level's scenes and templates at every start, the layer
// names with every scene) parsed once per process and shared after that.
//
// Each load looks at the file again. When stat shows it as it was at an earlier read (the same
// inode, size, modification and change time; the change time moves with every write and cannot
// be set back) and that read came well after the file last changed, the kept document is used
// as it is. Otherwise the text is read, and the document parsed before is taken only when the
// text is byte for byte the one it was parsed from: a file changed in any way, even twice within
// one second at the same size (as the level editor saves), is parsed afresh, and a file that has
// gone or can no longer be read is the error Document::Load gives. A document is never changed
// once shared.

#include <filesystem>
#include <memory>
#include <string>

#include "platform/json/JsonDocument.h"

namespace platform::json {

// Document::Load(path, file), kept for later loads of the same path under the same name.
std::shared_ptr<const Document> LoadShared(const std::filesystem::path& path, const std::string& file);

// Forgets every kept document, so the next load of each parses it again (a benchmark measuring
// a first start does this; documents already handed out stay valid).
void ForgetSharedDocuments();

}  // namespace platform::json
