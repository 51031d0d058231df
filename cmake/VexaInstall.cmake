# What `cmake --install` puts where, and the Debian package cpack makes of it. The programs look
# for their catalogue beside themselves first, then in ../share/vexaplc: bin/ and share/ are
# fixed here rather than taken from GNUInstallDirs, so that relation holds in every prefix.
set(VEXA_DATA_DIR share/vexaplc)
set(VEXA_PACKAGING ${PROJECT_SOURCE_DIR}/packaging)

install(TARGETS vexaplc vexaplc-cli RUNTIME DESTINATION bin)
install(FILES ${VEXA_CATALOG_FILES} DESTINATION ${VEXA_DATA_DIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/runtime/ DESTINATION ${VEXA_DATA_DIR}/runtime)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION ${VEXA_DATA_DIR}/examples
        PATTERN ".clang-format" EXCLUDE)

# The desktop: menu entry, file type of projects, icon, software-centre description.
install(FILES ${VEXA_PACKAGING}/vexaplc.desktop DESTINATION share/applications)
install(FILES ${VEXA_PACKAGING}/vexaplc-mime.xml DESTINATION share/mime/packages
        RENAME vexaplc.xml)
configure_file(${VEXA_PACKAGING}/org.vexaplc.designer.metainfo.xml
               ${CMAKE_BINARY_DIR}/packaging/org.vexaplc.designer.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/org.vexaplc.designer.metainfo.xml
        DESTINATION share/metainfo)
install(FILES ${VEXA_PACKAGING}/vexaplc.svg DESTINATION share/icons/hicolor/scalable/apps)
set(VEXA_ICON_PNGS "")
foreach(size 48 256)
    set(png ${CMAKE_BINARY_DIR}/packaging/icons/${size}/vexaplc.png)
    add_custom_command(OUTPUT ${png}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging/icons/${size}
        COMMAND vexa-icon-png ${VEXA_PACKAGING}/vexaplc.svg ${size} ${png}
        DEPENDS vexa-icon-png ${VEXA_PACKAGING}/vexaplc.svg
        COMMENT "Drawing the ${size} px application icon")
    install(FILES ${png} DESTINATION share/icons/hicolor/${size}x${size}/apps)
    list(APPEND VEXA_ICON_PNGS ${png})
endforeach()
add_custom_target(vexa_icons ALL DEPENDS ${VEXA_ICON_PNGS})

# Manual pages from the programs' own help, when help2man is there; not from the sanitizer
# builds, which are for tests.
find_program(HELP2MAN help2man)
if(HELP2MAN AND NOT VEXA_SANITIZE AND NOT VEXA_FUZZ)
    set(man ${CMAKE_BINARY_DIR}/packaging/man)
    add_custom_command(OUTPUT ${man}/vexaplc.1.gz
        COMMAND ${CMAKE_COMMAND} -E make_directory ${man}
        COMMAND bash ${VEXA_PACKAGING}/man_page.sh $<TARGET_FILE:vexaplc>
                "function-block designer and simulator of the VexaPLC controller" vexaplc-cli
                ${man}/vexaplc.1.gz
        DEPENDS vexaplc ${VEXA_PACKAGING}/man_page.sh
        COMMENT "Writing the manual page of vexaplc")
    add_custom_command(OUTPUT ${man}/vexaplc-cli.1.gz
        COMMAND ${CMAKE_COMMAND} -E make_directory ${man}
        COMMAND bash ${VEXA_PACKAGING}/man_page.sh $<TARGET_FILE:vexaplc-cli>
                "check, simulate, test and build VexaPLC projects without a window" vexaplc
                ${man}/vexaplc-cli.1.gz check simulate generate build test address
        DEPENDS vexaplc-cli ${VEXA_PACKAGING}/man_page.sh
        COMMENT "Writing the manual page of vexaplc-cli")
    add_custom_target(vexa_man_pages ALL DEPENDS ${man}/vexaplc.1.gz ${man}/vexaplc-cli.1.gz)
    install(FILES ${man}/vexaplc.1.gz ${man}/vexaplc-cli.1.gz DESTINATION share/man/man1)
elseif(NOT HELP2MAN)
    message(STATUS "help2man not found: the manual pages are not made")
endif()

# The package's own documents, where Debian keeps them.
set(VEXA_DOC_DIR share/doc/vexaplc)
install(FILES ${VEXA_PACKAGING}/copyright DESTINATION ${VEXA_DOC_DIR})
configure_file(${VEXA_PACKAGING}/changelog ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
set(changelog ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(OUTPUT ${changelog}
    COMMAND gzip -9 -n -c ${CMAKE_BINARY_DIR}/packaging/changelog > ${changelog}
    DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog
    COMMENT "Compressing the package's change log")
add_custom_target(vexa_changelog ALL DEPENDS ${changelog})
install(FILES ${changelog} DESTINATION ${VEXA_DOC_DIR})

set(CPACK_PACKAGE_NAME vexaplc)
set(CPACK_PACKAGE_VENDOR "The VexaPLC Designer developers")
set(CPACK_PACKAGE_CONTACT "VexaPLC Designer developers <developers@vexaplc.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "development environment for a small 8051-based PLC")
# cpack indents the description and writes its empty lines as Debian's paragraph marks.
set(CPACK_PACKAGE_DESCRIPTION
    "VexaPLC Designer draws the controller's program as function-block diagrams,
simulates the controller on the PC with live values, a symbol watch and
force table, an oscilloscope and an operator-panel emulator, and builds the
firmware as an Intel HEX image with SDCC.

vexaplc-cli checks, simulates, tests and builds the same projects without a
window.")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The Qt and C++ libraries as dpkg-shlibdeps finds them; the compiler for Compile; the font the
# diagrams are drawn in.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "sdcc")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "sdcc-ucsim")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
