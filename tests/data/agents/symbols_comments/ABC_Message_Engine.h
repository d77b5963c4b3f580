/* Message symbols of the engine agents */
#pragma once

// The list starts at the brace.
enum ABC_Message_Engine
{
	MSG_NONE,			// 0
	MSG_START,	/* 1 */	MSG_STOP,
	/* two lines
	   of comment, MSG_NOT_A_SYMBOL */
	MSG_ENTER,//3, glued
	MSG_LEAVE,/*4*/MSG_HIDE,
	MSG_LAST
};

enum AFTER_THE_LIST { MSG_OUTSIDE };
