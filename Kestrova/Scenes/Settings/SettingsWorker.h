#pragma once
// The settings scene calls no service: its worker has nothing to do, and nothing makes one.

class SettingsWorker final {};
