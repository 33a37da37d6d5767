/*
 * Maps a hint id to one prefixed boolean entry in the secure store, which reads false until it is
 * marked.
 */
#include "progression/Hints.h"

#include "progression/SecurePrefs.h"

namespace Vey {

std::string Hints::Key(std::string_view id) {
  std::string key = "hint_seen_";
  key += id;
  return key;
}

bool Hints::IsSeen(std::string_view id) { return Mirel::SecurePrefs::GetBool(Key(id)); }

void Hints::MarkSeen(std::string_view id) { Mirel::SecurePrefs::SetBool(Key(id), true); }

}  // namespace Vey
