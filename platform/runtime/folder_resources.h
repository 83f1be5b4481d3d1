#pragma once
// Art resources read from a folder of files (the program folder's art/).
#include <string>

#include "platform/runtime/ports.h"

namespace velnor {

class FolderResources : public Resources {
public:
    explicit FolderResources(std::string nativeFolder) : folder_(std::move(nativeFolder)) {}
    ByteSet load(const std::string& name) override;
    const std::string& folder() const { return folder_; }

private:
    std::string folder_;
};

}  // namespace velnor
