/*
 * Makes a uniquely named folder under the temporary one and removes it along with the object.
 */
#include "boot/OwnFolder.h"

#include <unistd.h>

#include <atomic>
#include <stdexcept>
#include <string>

namespace fs = std::filesystem;

namespace Ombrel {
namespace {
std::atomic<int> folderCount{0};
}  // namespace

OwnFolder::OwnFolder(const char* what)
    : path_(fs::temp_directory_path() / ("ombrel_" + std::string(what) + "_" + std::to_string(getpid()) + "_" +
                                         std::to_string(folderCount.fetch_add(1)))) {
  std::error_code ec;
  // Process ids are reused, so a folder left by an earlier process may carry this name; it is
  // cleared first.
  fs::remove_all(path_, ec);
  fs::create_directories(path_, ec);
  if (ec) throw std::runtime_error("the folder " + path_.string() + " cannot be made: " + ec.message());
}

OwnFolder::~OwnFolder() {
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

}  // namespace Ombrel
