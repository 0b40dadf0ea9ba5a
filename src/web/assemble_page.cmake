# Puts the page together: the engine and the worker's glue go inside
# index.html as the worker's source (a page opened from a file may not load
# a worker or a module from another file), beside app.js and style.css.
#   cmake -DENGINE=... -DSOURCE=src/web -DPAGE=out -P assemble_page.cmake
file(READ ${ENGINE} engine)
file(READ ${SOURCE}/worker.js worker)
file(READ ${SOURCE}/index.html page)
set(source "${engine}\n${worker}")
# Inside a script element the HTML parser ends at "</script" and changes
# state at "<!--": neither may stand in the source.
foreach(breaking "</script" "<!--")
  string(FIND "${source}" "${breaking}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "the worker's source holds ${breaking}: it cannot be inlined")
  endif()
endforeach()
string(REPLACE "<!-- worker source -->" "${source}" page "${page}")
file(MAKE_DIRECTORY ${PAGE})
file(WRITE ${PAGE}/index.html "${page}")
file(COPY ${SOURCE}/app.js ${SOURCE}/style.css DESTINATION ${PAGE})
