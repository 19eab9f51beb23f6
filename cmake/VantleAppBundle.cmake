# The containing app's bundle in the build. Its Info.plist is configured from
# the cache variables below, so deployments set their own values with -D and
# nothing secret lives in the repository.

set(VANTLE_APP_BUNDLE_IDENTIFIER "com.morravine.Vantle" CACHE STRING
  "CFBundleIdentifier of the containing app")
set(VANTLE_APP_BUNDLE_VERSION "${PROJECT_VERSION}" CACHE STRING
  "CFBundleVersion of the containing app")
set(VANTLE_APP_SHORT_VERSION "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}" CACHE STRING
  "CFBundleShortVersionString of the containing app")

# The crash reporter's account key and the feedback service's site, topic
# and forum. The app hands them to the services and never logs them; a
# deployment sets its own.
set(VANTLE_CRASH_REPORTER_API_KEY "0000000000000000000000000000000000000000" CACHE STRING
  "API key of the crash reporter (40 lower-case hexadecimal digits)")
set(VANTLE_FEEDBACK_SITE "feedback.vantle.example" CACHE STRING
  "Host name of the feedback and support service")
set(VANTLE_FEEDBACK_TOPIC_ID "100" CACHE STRING "Topic identifier of the feedback service")
set(VANTLE_FEEDBACK_FORUM_ID "200" CACHE STRING "Forum identifier of the feedback service")
mark_as_advanced(VANTLE_CRASH_REPORTER_API_KEY)
if(NOT VANTLE_CRASH_REPORTER_API_KEY MATCHES "^[0-9a-f]+$")
  message(FATAL_ERROR "VANTLE_CRASH_REPORTER_API_KEY must be 40 lower-case hexadecimal digits")
endif()
string(LENGTH "${VANTLE_CRASH_REPORTER_API_KEY}" crash_key_length)
if(NOT crash_key_length EQUAL 40)
  message(FATAL_ERROR "VANTLE_CRASH_REPORTER_API_KEY must be 40 lower-case hexadecimal digits")
endif()
foreach(id VANTLE_FEEDBACK_TOPIC_ID VANTLE_FEEDBACK_FORUM_ID)
  if(NOT ${id} MATCHES "^[0-9]+$")
    message(FATAL_ERROR "${id} must be a whole number")
  endif()
endforeach()

# The product's links, opened from the menu and the about screen. The follow
# links are pairs: the other app's own address (opened when something here
# serves its scheme) and the web address to fall back to.
set(VANTLE_DOWNLOAD_LINK "https://vantle.example/download" CACHE STRING
  "Web page where the app is downloaded and rated")
set(VANTLE_SHORT_DOWNLOAD_LINK "https://get.vantle.example" CACHE STRING
  "Short download link in the share message")
set(VANTLE_NEWSLETTER_LINK "https://vantle.example/news/subscribe" CACHE STRING
  "Sign-up page of the newsletter")
set(VANTLE_MICROBLOG_APP_LINK "microblog://user?screen_name=vantle" CACHE STRING
  "The maker's micro-blog profile in the micro-blog's own app")
set(VANTLE_MICROBLOG_WEB_LINK "https://microblog.example/vantle" CACHE STRING
  "The maker's micro-blog profile on the web")
set(VANTLE_SOCIAL_NETWORK_APP_LINK "socialnetwork://page?id=vantle" CACHE STRING
  "The maker's social-network page in the network's own app")
set(VANTLE_SOCIAL_NETWORK_WEB_LINK "https://social.example/vantle" CACHE STRING
  "The maker's social-network page on the web")
set(VANTLE_SOCIAL_PAGE_APP_LINK "socialpage://vantle" CACHE STRING
  "The maker's social page in that service's own app")
set(VANTLE_SOCIAL_PAGE_WEB_LINK "https://page.example/+vantle" CACHE STRING
  "The maker's social page on the web")

# The object store of the language packs. No store and no credentials are
# built in: a build without them lists nothing and downloads nothing. The
# credentials stay in the builder's cache; the bundle holds them scrambled
# the way the services' decode() turns them back.
set(VANTLE_PACK_STORE_ENDPOINT "" CACHE STRING
  "Endpoint of the language-pack store (https://host[:port], path-style buckets)")
set(VANTLE_PACK_STORE_BUCKET "vantle-language-packs" CACHE STRING
  "Bucket of the language packs")
set(VANTLE_PACK_STORE_REGION "us-east-1" CACHE STRING
  "Region the language-pack requests are signed for")
set(VANTLE_PACK_STORE_ACCESS_KEY_ID "" CACHE STRING
  "Access key id of the language-pack store (none: requests go unsigned)")
set(VANTLE_PACK_STORE_SECRET_ACCESS_KEY "" CACHE STRING
  "Secret access key of the language-pack store")
mark_as_advanced(VANTLE_PACK_STORE_ACCESS_KEY_ID VANTLE_PACK_STORE_SECRET_ACCESS_KEY)

# vantle_scramble(<plain> <out-var>): the services' scrambler (each byte
# XOR 0x5B + 13 * its index, as two lower-case hex digits).
function(vantle_scramble plain out)
  string(HEX "${plain}" hex)
  string(LENGTH "${hex}" length)
  set(result "")
  set(index 0)
  set(position 0)
  while(position LESS length)
    string(SUBSTRING "${hex}" ${position} 2 pair)
    math(EXPR byte "(0x${pair} ^ (0x5B + 13 * ${index})) & 0xFF" OUTPUT_FORMAT HEXADECIMAL)
    string(SUBSTRING "${byte}" 2 -1 digits)
    string(TOLOWER "${digits}" digits)
    string(LENGTH "${digits}" digitCount)
    if(digitCount EQUAL 1)
      set(digits "0${digits}")
    endif()
    string(APPEND result "${digits}")
    math(EXPR index "${index} + 1")
    math(EXPR position "${position} + 2")
  endwhile()
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

# vantle_xml_text(<text> <out-var>): text as an XML string's content.
function(vantle_xml_text text out)
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

vantle_xml_text("${VANTLE_FEEDBACK_SITE}" VANTLE_FEEDBACK_SITE_XML)
foreach(link DOWNLOAD SHORT_DOWNLOAD NEWSLETTER MICROBLOG_APP MICROBLOG_WEB SOCIAL_NETWORK_APP
    SOCIAL_NETWORK_WEB SOCIAL_PAGE_APP SOCIAL_PAGE_WEB)
  vantle_xml_text("${VANTLE_${link}_LINK}" VANTLE_${link}_LINK_XML)
endforeach()
vantle_xml_text("${VANTLE_PACK_STORE_ENDPOINT}" VANTLE_PACK_STORE_ENDPOINT_XML)
vantle_xml_text("${VANTLE_PACK_STORE_BUCKET}" VANTLE_PACK_STORE_BUCKET_XML)
vantle_xml_text("${VANTLE_PACK_STORE_REGION}" VANTLE_PACK_STORE_REGION_XML)
vantle_scramble("${VANTLE_PACK_STORE_ACCESS_KEY_ID}" VANTLE_PACK_STORE_ACCESS_KEY_ID_SCRAMBLED)
vantle_scramble("${VANTLE_PACK_STORE_SECRET_ACCESS_KEY}" VANTLE_PACK_STORE_SECRET_SCRAMBLED)

# The maker's micro-blog handle, as the badges page's share message names
# it; the profile it opens is the micro-blog link above.
set(VANTLE_MICROBLOG_HANDLE "@vantle" CACHE STRING
  "The maker's micro-blog handle (an at sign and the account name)")
vantle_xml_text("${VANTLE_MICROBLOG_HANDLE}" VANTLE_MICROBLOG_HANDLE_XML)

configure_file(${PROJECT_SOURCE_DIR}/app/resources/Info.plist.in
  ${VANTLE_APP_RESOURCES_DIR}/Info.plist @ONLY)
