# Lays out a browser site (cmake -P): the page (its style and scripts written into it), the linked
# program renamed numberpath.*,
# the owl of the loading screen, the icons rasterised from their SVGs, the program's files and
# their sizes (written into the page, which counts the loading bar against them; and build.json,
# with the build's hash too) and sw.js with the build's hash and the list of files to keep offline.
#   -DPROGRAM_DIR= -DPROGRAM= (the program's base name) -DSITE= -DPAGE= (platform/web/page)
#   -DOWL= (the owl's SVG) -DRSVG= (rsvg-convert)
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${SITE})
file(MAKE_DIRECTORY ${SITE})

foreach(name manifest.webmanifest icon.svg)
  file(COPY_FILE ${PAGE}/${name} ${SITE}/${name})
endforeach()
file(COPY_FILE ${OWL} ${SITE}/owl.svg)
foreach(icon "icon.svg;192;icon-192.png" "icon.svg;512;icon-512.png" "icon-maskable.svg;512;icon-maskable-512.png")
  list(GET icon 0 svg)
  list(GET icon 1 side)
  list(GET icon 2 png)
  execute_process(COMMAND ${RSVG} -w ${side} -h ${side} ${PAGE}/${svg} -o ${SITE}/${png} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "rsvg-convert could not make ${png}")
  endif()
endforeach()

set(sizes "")
foreach(ext js wasm data)
  if(EXISTS ${PROGRAM_DIR}/${PROGRAM}.${ext})
    file(COPY_FILE ${PROGRAM_DIR}/${PROGRAM}.${ext} ${SITE}/numberpath.${ext})
    file(SIZE ${SITE}/numberpath.${ext} size)
    string(APPEND sizes "${sep}\"numberpath.${ext}\": ${size}")
    set(sep ", ")
  endif()
endforeach()

# The page carries its style, its scripts and the program's files and sizes, so that nothing waits
# for another request before the program's downloads start.
file(READ ${PAGE}/index.html page)
string(REPLACE "@NUMBERPATH_BUILD_FILES@" "{\"program\": \"numberpath\", \"files\": {${sizes}}}" page "${page}")
file(READ ${PAGE}/page.css style)
string(REPLACE "<link rel=\"stylesheet\" href=\"page.css\">" "<style>\n${style}</style>" page "${page}")
foreach(script address guards back boot)
  file(READ ${PAGE}/${script}.js code)
  string(REPLACE "<script src=\"${script}.js\"></script>" "<script>\n${code}</script>" page "${page}")
endforeach()
file(WRITE ${SITE}/index.html "${page}")

# The build's name: a hash of every file of the site but the worker.
file(GLOB names RELATIVE ${SITE} ${SITE}/*)
list(SORT names)
set(digest "")
set(files "\"./\"")
foreach(name ${names})
  file(SHA256 ${SITE}/${name} hash)
  string(APPEND digest "${name} ${hash}\n")
  string(APPEND files ", \"${name}\"")
endforeach()
string(SHA256 build "${digest}")
string(SUBSTRING ${build} 0 16 build)

file(WRITE ${SITE}/build.json "{\"build\": \"${build}\", \"program\": \"numberpath\", \"files\": {${sizes}}}\n")
string(APPEND files ", \"build.json\"")
file(READ ${PAGE}/sw.js worker)
string(REPLACE "@NUMBERPATH_BUILD@" ${build} worker "${worker}")
string(REPLACE "@NUMBERPATH_FILES@" "[${files}]" worker "${worker}")
file(WRITE ${SITE}/sw.js "${worker}")
message(STATUS "Browser site ${SITE}: build ${build}")
