#include "platform/download/transfer.h"

namespace velnor {

void TransferSettings::releaseTexts() {
    for (Text* t : {&sourceUrl, &targetFolder, &userName, &loginPassword, &referer, &fileTypes, &proxyAddress,
                    &proxyCredentials}) {
        t->clear();
        t->shrink_to_fit();
    }
}

TransferTask::~TransferTask() { release(); }

void TransferTask::release() {
    started_ = false;
    released_ = true;
}

}  // namespace velnor
