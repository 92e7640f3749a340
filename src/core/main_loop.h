// main_loop.h: the message loop: one message, one tick, then every queued
// message, until the quit scene is current.
#pragma once

void RunMessageLoop();
