#!/bin/sh
# Makes the machine-wide data tree usable by every learner of the machine: the folders belong to
# the group "users", are setgid (new files and folders keep the group) and carry a default ACL so
# that what one learner writes, the others can read and extend.
#
#   setup-shared-tree.sh COMPANY_FOLDER [PROGRAM_FOLDER]
#
# COMPANY_FOLDER is /srv/Tessel on an installed machine. A dictionary folder made here gets the
# bundled sample dictionaries from PROGRAM_FOLDER/Dictionary, as a first start would.
set -eu
company=$1
program=${2:-}
root=$company/Lexfolio
group=users
getent group "$group" >/dev/null 2>&1 || group=

fresh_dictionaries=0
[ -d "$root/Dictionary" ] || fresh_dictionaries=1

for dir in "$company" "$root" "$root/Dictionary" "$root/Pic" "$root/Data" "$root/BGM"; do
  mkdir -p "$dir"
  if [ -n "$group" ]; then
    chgrp "$group" "$dir"
    chmod 2775 "$dir"
    if command -v setfacl >/dev/null 2>&1; then
      setfacl -m "g:$group:rwx" -m "d:g:$group:rwx" -m "d:u::rwx" -m "d:o::rx" "$dir" || true
    fi
  else
    chmod 0755 "$dir"
  fi
done

if [ "$fresh_dictionaries" = 1 ] && [ -n "$program" ] && [ -d "$program/Dictionary" ]; then
  for dic in "$program"/Dictionary/*.dic; do
    [ -e "$dic" ] || continue
    cp -p "$dic" "$root/Dictionary/"
    [ -z "$group" ] || { chgrp "$group" "$root/Dictionary/$(basename "$dic")"; chmod 0664 "$root/Dictionary/$(basename "$dic")"; }
  done
fi
