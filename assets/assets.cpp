// The assets library holds only Qt resources (the window icon and the
// pictures under ":/pictures/"); a static library still needs a source file.
