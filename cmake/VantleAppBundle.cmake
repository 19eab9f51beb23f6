# The containing app's bundle in the build. Its Info.plist is configured from
# the cache variables below, so deployments set their own values with -D and
# nothing secret lives in the repository.

set(VANTLE_APP_BUNDLE_IDENTIFIER "com.morravine.Vantle" CACHE STRING
  "CFBundleIdentifier of the containing app")
set(VANTLE_APP_BUNDLE_VERSION "${PROJECT_VERSION}" CACHE STRING
  "CFBundleVersion of the containing app")

configure_file(${PROJECT_SOURCE_DIR}/app/resources/Info.plist.in
  ${VANTLE_APP_RESOURCES_DIR}/Info.plist @ONLY)
