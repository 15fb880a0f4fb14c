// The Qt desktop.
