#pragma once
// break: a file of app/ outside its rooms
