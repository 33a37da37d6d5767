#include <cstdio>

#include "engine/app/Application.h"
#include "engine/storage/Storage.h"

int main(int argc, char** argv) {
  engine::AppOptions options;
  std::string error;
  if (!engine::Application::ParseArgs(argc, argv, options, error)) {
    std::fprintf(stderr, "%s\n%s", error.c_str(), engine::Application::Usage().c_str());
    return 2;
  }
  engine::Storage::SetExecutablePath(argv[0]);
  engine::Application app(options);
  return app.Run(nullptr);
}
