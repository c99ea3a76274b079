# What `cmake --install` puts under the prefix: the program, a desktop entry,
# the program icon as a PNG for desktop menus, and the licences of the two
# font families whose letters the program carries: Liberation as faces, and
# DejaVu drawn into the title and the maker's logo.

include(GNUInstallDirs)

# The icon is drawn once, in the ICO; the PNG is made from it at build time.
add_executable(lumetra-icon-png ${PROJECT_SOURCE_DIR}/tools/icon_png/icon_png.cpp)
target_include_directories(lumetra-icon-png PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(lumetra-icon-png PRIVATE lumetra_decode lumetra_warnings)

set(LUMETRA_ICON_PNG ${PROJECT_BINARY_DIR}/packaging/lumetra.png)
add_custom_command(OUTPUT ${LUMETRA_ICON_PNG}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/packaging
  COMMAND lumetra-icon-png ${PROJECT_SOURCE_DIR}/assets/shell/lumetra.ico ${LUMETRA_ICON_PNG}
  DEPENDS lumetra-icon-png ${PROJECT_SOURCE_DIR}/assets/shell/lumetra.ico
  COMMENT "Program icon as a 48 x 48 PNG")
add_custom_target(lumetra_icon_png ALL DEPENDS ${LUMETRA_ICON_PNG})

configure_file(${PROJECT_SOURCE_DIR}/packaging/lumetra.desktop.in ${PROJECT_BINARY_DIR}/packaging/lumetra.desktop @ONLY)

install(TARGETS lumetra RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_BINARY_DIR}/packaging/lumetra.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${LUMETRA_ICON_PNG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/48x48/apps)
install(FILES /usr/share/doc/fonts-liberation2/copyright
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/lumetra RENAME fonts-liberation2.copyright)
install(FILES /usr/share/doc/fonts-dejavu-core/copyright
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/lumetra RENAME fonts-dejavu-core.copyright)

if(LUMETRA_TESTS)
  add_test(NAME install_tree COMMAND bash ${PROJECT_SOURCE_DIR}/packaging/check_install.sh ${PROJECT_BINARY_DIR} ${PROJECT_SOURCE_DIR})
endif()
