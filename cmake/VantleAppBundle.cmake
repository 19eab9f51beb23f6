# The containing app's bundle in the build. Its Info.plist is configured from
# the cache variables below, so deployments set their own values with -D and
# nothing secret lives in the repository.

set(VANTLE_APP_BUNDLE_IDENTIFIER "com.morravine.Vantle" CACHE STRING
  "CFBundleIdentifier of the containing app")
set(VANTLE_APP_BUNDLE_VERSION "${PROJECT_VERSION}" CACHE STRING
  "CFBundleVersion of the containing app")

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

vantle_xml_text("${VANTLE_PACK_STORE_ENDPOINT}" VANTLE_PACK_STORE_ENDPOINT_XML)
vantle_xml_text("${VANTLE_PACK_STORE_BUCKET}" VANTLE_PACK_STORE_BUCKET_XML)
vantle_xml_text("${VANTLE_PACK_STORE_REGION}" VANTLE_PACK_STORE_REGION_XML)
vantle_scramble("${VANTLE_PACK_STORE_ACCESS_KEY_ID}" VANTLE_PACK_STORE_ACCESS_KEY_ID_SCRAMBLED)
vantle_scramble("${VANTLE_PACK_STORE_SECRET_ACCESS_KEY}" VANTLE_PACK_STORE_SECRET_SCRAMBLED)

configure_file(${PROJECT_SOURCE_DIR}/app/resources/Info.plist.in
  ${VANTLE_APP_RESOURCES_DIR}/Info.plist @ONLY)
