enum ABC_Message_Engine {
	MSG_NONE = 0,
	MSG_ONE,
	MSG_TEN = 10 ,
	MSG_ELEVEN=11,
	MSG_TWELVE = 12 // last with a value
	, MSG_AFTER
};
