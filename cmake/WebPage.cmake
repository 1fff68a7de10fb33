# The game as a web page: tallowmere.html (from web/shell.html), .js, .wasm, and .data holding the content and
# the fonts at the paths the desktop reads them from. The data folder (/save) lives in IndexedDB (web/pre.js).
function(tallowmere_web_page target)
    set(web ${PROJECT_SOURCE_DIR}/web)
    set(fonts /usr/share/fonts/truetype/dejavu)
    set_target_properties(${target} PROPERTIES SUFFIX ".html")
    target_link_options(${target} PRIVATE
        --shell-file ${web}/shell.html
        --pre-js ${web}/pre.js
        -lidbfs.js
        "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/content@/content"
        "SHELL:--preload-file ${fonts}/DejaVuSans.ttf@${fonts}/DejaVuSans.ttf"
        "SHELL:--preload-file ${fonts}/DejaVuSans-Bold.ttf@${fonts}/DejaVuSans-Bold.ttf"
        -sALLOW_MEMORY_GROWTH=1
        -sINITIAL_MEMORY=134217728
        -sEXPORTED_RUNTIME_METHODS=FS
        -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web}/sdl-audio-functions.json   # what SDL2's audio calls
        -sMINIFY_HTML=0)   # Debian's emscripten lacks the htmlmin it would run
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${web}/shell.html ${web}/pre.js)
endfunction()
