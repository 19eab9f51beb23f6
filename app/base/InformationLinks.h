#pragma once
// The product's links the menu, the about screen and the badges page open
// and share: settings of the build (Info.plist keys from CMake cache
// variables), never built in here.
// The follow links come in pairs: the other app's own address, opened when
// something here serves it, and the web address to fall back to.

#include <string>

namespace vantle {

inline constexpr const char* kVNDownloadLinkInfoKey = "VNDownloadLink";
inline constexpr const char* kVNShortDownloadLinkInfoKey = "VNShortDownloadLink";
inline constexpr const char* kVNNewsletterLinkInfoKey = "VNNewsletterLink";
inline constexpr const char* kVNMicroBlogAppLinkInfoKey = "VNMicroBlogAppLink";
inline constexpr const char* kVNMicroBlogWebLinkInfoKey = "VNMicroBlogWebLink";
inline constexpr const char* kVNSocialNetworkAppLinkInfoKey = "VNSocialNetworkAppLink";
inline constexpr const char* kVNSocialNetworkWebLinkInfoKey = "VNSocialNetworkWebLink";
inline constexpr const char* kVNSocialPageAppLinkInfoKey = "VNSocialPageAppLink";
inline constexpr const char* kVNSocialPageWebLinkInfoKey = "VNSocialPageWebLink";
// The maker's micro-blog handle, as shared messages name it ("@…").
inline constexpr const char* kVNMicroBlogHandleInfoKey = "VNMicroBlogHandle";

// The bundle's value of the key; empty when the build set none.
std::string informationLink(const char* infoKey);

} // namespace vantle
