# Installing the game where the desktop finds it:
#   bin/santa-cart
#   share/santa-cart/{scenes,data}           (found from the binary: ../share/santa-cart)
#   share/applications/santa-cart.desktop
#   share/icons/hicolor/<N>x<N>/apps/santa-cart.png   (drawn by the build)
# Include it from the top-level CMakeLists.txt after the santa-cart target.

include(GNUInstallDirs)

install(TARGETS santa-cart RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The scenes the game loads: those kept in scenes/ and those the build makes
# from scenes/layout/ (SANTA_GENERATED_SCENE_NAMES, into the build's scenes/).
file(GLOB SANTA_SOURCE_SCENES ${CMAKE_CURRENT_LIST_DIR}/../scenes/*.json)
foreach(scene IN LISTS SANTA_SOURCE_SCENES)
  get_filename_component(scene_name ${scene} NAME)
  if(NOT scene_name IN_LIST SANTA_GENERATED_SCENE_NAMES)
    install(FILES ${scene} DESTINATION ${CMAKE_INSTALL_DATADIR}/santa-cart/scenes)
  endif()
endforeach()
foreach(scene_name IN LISTS SANTA_GENERATED_SCENE_NAMES)
  install(FILES ${CMAKE_BINARY_DIR}/scenes/${scene_name} DESTINATION ${CMAKE_INSTALL_DATADIR}/santa-cart/scenes)
endforeach()
install(DIRECTORY ${CMAKE_CURRENT_LIST_DIR}/../data/ DESTINATION ${CMAKE_INSTALL_DATADIR}/santa-cart/data)

# The icon is drawn in code by a small program of the build.
add_executable(santa-cart-icon ${CMAKE_CURRENT_LIST_DIR}/MakeIcon.cpp)
target_link_libraries(santa-cart-icon PRIVATE santa_engine)
set(SANTA_ICON_SIZES 48 64 128 256)
set(SANTA_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
set(SANTA_ICONS)
foreach(size IN LISTS SANTA_ICON_SIZES)
  list(APPEND SANTA_ICONS ${SANTA_ICON_DIR}/santa-cart-${size}.png)
endforeach()
add_custom_command(OUTPUT ${SANTA_ICONS}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${SANTA_ICON_DIR}
  COMMAND santa-cart-icon ${SANTA_ICON_DIR} ${SANTA_ICON_SIZES}
  DEPENDS santa-cart-icon
  COMMENT "Drawing the app icon")
add_custom_target(santa_icons ALL DEPENDS ${SANTA_ICONS})
foreach(size IN LISTS SANTA_ICON_SIZES)
  install(FILES ${SANTA_ICON_DIR}/santa-cart-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME santa-cart.png)
endforeach()

set(SANTA_DESKTOP_FILE ${CMAKE_BINARY_DIR}/santa-cart.desktop)
file(WRITE ${SANTA_DESKTOP_FILE}
"[Desktop Entry]
Type=Application
Name=Santa Cart
GenericName=Christmas driving game
Comment=Drive Santa's cart through the snowy town and deliver the gifts
Exec=santa-cart
Icon=santa-cart
Terminal=false
Categories=Game;ActionGame;
Keywords=christmas;santa;driving;cart;
StartupNotify=true
Actions=Variant;

[Desktop Action Variant]
Name=Santa Cart Classic (single-scene variant)
Exec=santa-cart --variant
")
install(FILES ${SANTA_DESKTOP_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
