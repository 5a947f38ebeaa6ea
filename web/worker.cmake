# Writes the site's service worker: sw.js with the build in front of it, that is the SHA-256
# digest of every file the page needs and an id that is the digest of those and of the worker,
# so that any change to the site names a new cache.
#   cmake -DSITE=<site folder> -DFILES=<names in it, comma-separated> -DWORKER=<sw.js> -P worker.cmake
string(REPLACE "," ";" files "${FILES}")
file(READ ${WORKER} worker)
set(entries)
set(summary)
foreach(name IN LISTS files)
    file(SHA256 ${SITE}/${name} digest)
    list(APPEND entries "\"${name}\":\"${digest}\"")
    string(APPEND summary "${name} ${digest}\n")
endforeach()
string(SHA256 id "${summary}${worker}")
list(JOIN entries "," entries)
file(WRITE ${SITE}/sw.js "const build = {\"id\":\"${id}\",\"files\":{${entries}}};\n${worker}")
