# cmake -DPAGES=<folder of the help pages> -DFROM=<folder of every picture taken> -DTO=<help/images>
# -P CopyHelpPictures.cmake: copies the pictures that a help page shows, and only those, so that the
# help folder (and an installed tree) holds no picture that no page shows. A picture a page names
# but that was not taken is left out with a warning (the help test names it).
file(GLOB pages ${PAGES}/*.html)
set(shown "")
foreach(page ${pages})
  file(READ ${page} text)
  string(REGEX MATCHALL "<img src=\"images/[^\"]+\"" images "${text}")
  foreach(image ${images})
    string(REGEX REPLACE "<img src=\"images/([^\"]+)\"" "\\1" name "${image}")
    list(APPEND shown ${name})
  endforeach()
endforeach()
list(REMOVE_DUPLICATES shown)
file(REMOVE_RECURSE ${TO})
file(MAKE_DIRECTORY ${TO})
foreach(name ${shown})
  if(EXISTS ${FROM}/${name})
    file(COPY ${FROM}/${name} DESTINATION ${TO})
  else()
    message(WARNING "help picture not taken: ${name}")
  endif()
endforeach()
