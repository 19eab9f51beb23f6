#pragma once
// Reports of a language-pack download, always made on the main thread.

#include <Value.h>

#include <string>

namespace vantle {

// The status of a finished download.
inline constexpr int VNDownloadStatusFailure = 0;
inline constexpr int VNDownloadStatusSuccess = 1;

class VNDownloadOperationDelegate {
public:
    virtual ~VNDownloadOperationDelegate() = default;
    // progress runs from 0 to 1.
    virtual void setProgress(float progress, const std::string& forLanguagePack,
                             const Value& context) = 0;
    virtual void didFinishDownloadForLanguagePack(const std::string& languagePack, int withStatus,
                                                  const Value& context) = 0;
};

} // namespace vantle
