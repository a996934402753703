# Debug info and linking are most of what a build costs after the headers.

# Optimised builds keep line tables, enough for backtraces and sanitizer reports, but not
# the full description of every type and variable: that is about a quarter of the compile time
# and four times the object size. A Debug build has it all.
add_compile_options($<$<CONFIG:RelWithDebInfo>:-g1>)

# The test programs and the app link large static libraries, so an incremental rebuild is
# mostly linking; mold links the same objects several times faster than the default linker.
# Without it the default linker is used.
find_program(ORVANE_MOLD mold)
if(ORVANE_MOLD)
    add_link_options(-fuse-ld=mold)
endif()
