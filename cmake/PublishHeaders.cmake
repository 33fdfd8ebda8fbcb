# SPDX-License-Identifier: GPL-3.0-or-later
# velmarine_publish_headers(<target> <name>): users of <target> include
# "<name>/x.h" through a folder that holds only a link to the calling
# folder, so that the rest of the source tree stays off their include path.
function(velmarine_publish_headers target name)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/include)
  file(MAKE_DIRECTORY ${dir})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${dir}/${name} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${dir})
endfunction()
