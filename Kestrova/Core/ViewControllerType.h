#pragma once
// Which flow opened a shared phone-number or code screen. Screens hold it as an optional value; an absent
// value equals no case.

enum class ViewControllerType : int { signUp = 0, forgotPassword = 1, forgotUsername = 2, login = 3 };
