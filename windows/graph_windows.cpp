// Making and destroying graph windows.
#include "windows/graph_windows.h"

namespace tavik {

GraphWindows::~GraphWindows() {
  DestroyAll();
}

GraphWindow& GraphWindows::Open(const QString& file_name, const QString& durations) {
  auto* window = new GraphWindow(Count() + 1, file_name, durations, owner_, prompts_);
  windows_.emplace_back(window);
  window->ShowGraph();
  return *window;
}

GraphWindow* GraphWindows::At(int number) const {
  if (number < 1 || number > Count()) return nullptr;
  return windows_[static_cast<std::size_t>(number - 1)];
}

void GraphWindows::DestroyAll() {
  // A window already destroyed with its owner is null here and skipped.
  while (!windows_.empty()) {
    delete windows_.back().data();
    windows_.pop_back();
  }
}

}  // namespace tavik
