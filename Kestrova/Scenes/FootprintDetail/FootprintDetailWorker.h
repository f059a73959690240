#pragma once
// The account-list panel's worker: the panel does all its work in its controller and views, so it has none.

class FootprintDetailWorker final {};
