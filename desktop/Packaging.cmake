# CPack: `cpack -G DEB` in the build folder makes celloma_VERSION_ARCH.deb from the install rules.
set(CPACK_PACKAGE_NAME celloma)
set(CPACK_PACKAGE_VENDOR "Vantrel")
set(CPACK_PACKAGE_CONTACT "Vantrel <celloma@vantrel.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "picture-logic puzzle game")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://vantrel.example/celloma")
set(CPACK_PACKAGE_INSTALL_DIRECTORY celloma)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Fill the cells the row and column clues call for, cross out the rest, and the board shows a picture.\nClassic stages, picture packs and a challenge against the clock.")
# The assets are compressed images and sounds already: a light compression is as small and much faster.
set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)
# The libraries come from the executable's own links; the labels need the system fonts.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-core, fonts-noto-cjk, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
include(CPack)
