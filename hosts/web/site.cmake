# Writes the site's page, manifest and service worker with the site's version: the first 16
# hexadecimal digits of a SHA-256 over every file the page loads, so any change to one of
# them makes a new version.
#   cmake -DSOURCE=hosts/web -DSITE=site -DPROJECT_VERSION=x.y.z -P site.cmake
set(digests "")
foreach(file "${SOURCE}/index.html" "${SOURCE}/sw.js" "${SOURCE}/manifest.webmanifest" "${SITE}/page.js"
        "${SITE}/zelt4027.js" "${SITE}/zelt4027.wasm" "${SITE}/icon-128.png" "${SITE}/icon-256.png")
  file(SHA256 "${file}" digest)
  string(APPEND digests "${digest}\n")
endforeach()
string(SHA256 ZELT_SITE_VERSION "${digests}")
string(SUBSTRING "${ZELT_SITE_VERSION}" 0 16 ZELT_SITE_VERSION)
foreach(file index.html sw.js manifest.webmanifest)
  configure_file("${SOURCE}/${file}" "${SITE}/${file}" @ONLY)
endforeach()
